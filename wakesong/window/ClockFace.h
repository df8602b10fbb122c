// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>

class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace kh {
class ClickLabel;
} // namespace kh

namespace wakesong {

// The main window's controls around the week grid: the click areas of the
// artwork, the clock, the fade bar, the current file, the silencer and the
// wake-up bar, placed on the main window itself. It shows the idle and the
// sounding look and says what was clicked through signals.
class ClockFace : public QObject
{
    Q_OBJECT
public:
    static const QColor Black;
    static const QColor White;

    // The controls above the week grid.
    explicit ClockFace(QWidget *window);
    // The controls below it (made after the grid, in the window's order).
    void buildBottom();

    void showSounding();
    void showIdle(const QColor &clockColor);
    bool isSounding() const;
    // Clock text "h:mm:ss AM", as shown; the full-screen clock copies it.
    QString clockText() const;
    void showClock(const QString &text);
    void showVolume(int volume);
    void showFile(const QString &path);

signals:
    void editClicked();
    void optionsClicked();
    void fullScreenClicked();
    void aboutClicked();
    // The silencer; the clock is to go black.
    void shutUpClicked();
    void fadeBarPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QLabel *m_clockLabel = nullptr;
    kh::ClickLabel *m_shutUpButton = nullptr;
    kh::ClickLabel *m_idleHint = nullptr;
    QLabel *m_fadeCaption = nullptr;
    QProgressBar *m_fadeBar = nullptr;
    QLineEdit *m_currentFile = nullptr;
    kh::ClickLabel *m_wakeUpBar = nullptr;
};

} // namespace wakesong
