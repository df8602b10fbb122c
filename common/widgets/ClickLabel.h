// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

namespace kh {

// A label or a transparent picture area that acts as a button. It looks like
// a label, but keyboard and accessibility tools see a real button: it takes
// focus, Space or Enter presses it, and it is named by its caption or, with
// no caption, by its hover text.
class ClickLabel : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    void setWordWrap(bool on);
    // Text colour; the background is painted only with autoFillBackground.
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setBackgroundColor(const QColor &color); // also switches autoFillBackground on

    QSize sizeHint() const override;

signals:
    void doubleClicked();
    // Space or Enter pressed it; lets an area that opens on a double click
    // be opened from the keyboard too.
    void keyActivated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateAccessibleName();

    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = true;
};

} // namespace kh
