// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace wakesong {

class MainWindowLink;

// The full-screen clock: a copy of the main window's clock text, flashing
// while the player plays. Created on opening, destroyed on closing; its
// timer runs only while it is open.
class FullScreenClock : public QWidget
{
    Q_OBJECT
public:
    explicit FullScreenClock(MainWindowLink *mainWindow);

    // Opens the clock (or raises the open one) and returns it.
    static FullScreenClock *open(MainWindowLink *mainWindow);
    // "Exit Full Screen mode": closes and destroys the open clock, if any.
    static void unload();
    static FullScreenClock *instance();

    // The flash is in its second phase: black text on white.
    bool isInverted() const { return m_inverted; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void popUpFromKeyboard();
    void tick();
    void copyClock();
    // White on black, or black on white when inverted.
    void setInverted(bool inverted);

    MainWindowLink *m_mainWindow;
    QLabel *clockLabel = nullptr;
    QTimer *flashTimer = nullptr;
    bool m_inverted = false;
    static QPointer<FullScreenClock> s_open;
};

} // namespace wakesong
