// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClickLabel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kh {

ClickLabel::ClickLabel(QWidget *parent)
    : QAbstractButton(parent)
{
    // StrongFocus lets Tab and a click both give it focus, which a plain label never takes.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : ClickLabel(parent)
{
    setText(text);
}

void ClickLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ClickLabel::setWordWrap(bool on)
{
    m_wordWrap = on;
    update();
}

// Both roles, so the WindowText that paintEvent draws with and the ButtonText a style might use
// agree; textColor reads WindowText back.
void ClickLabel::setTextColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    setPalette(pal);
}

QColor ClickLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void ClickLabel::setBackgroundColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // A button fills with its Button colour unless told otherwise.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

QSize ClickLabel::sizeHint() const
{
    // Flags 0 measure the text unwrapped, then 2 pixels on each side: text measuring 60 by 15
    // gives 64 by 19.
    return fontMetrics().size(0, text()) + QSize(4, 4);
}

void ClickLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // Alignment and word wrap share drawText's one flags value.
    int flags = int(m_alignment);
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect(), flags, text());
    // No button frame is painted, so the focus frame is the only sign of keyboard focus.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    // QAbstractButton handles Space; Enter presses it as well, as on a label
    // that serves as a button one expects either to work.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit keyActivated();
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ClickLabel::keyReleaseEvent(QKeyEvent *event)
{
    // isDown is read before the base class handles the release and clears it; auto-repeat releases
    // are ignored, so one press of Space emits once.
    const bool space = event->key() == Qt::Key_Space && !event->isAutoRepeat() && isDown();
    QAbstractButton::keyReleaseEvent(event);
    if (space)
        emit keyActivated();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QAbstractButton::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

bool ClickLabel::event(QEvent *event)
{
    // The base class first, so the tooltip read below is already the new one.
    const bool result = QAbstractButton::event(event);
    if (event->type() == QEvent::ToolTipChange)
        updateAccessibleName();
    return result;
}

void ClickLabel::updateAccessibleName()
{
    // A caption names it already; the tooltip is used only when there is none.
    if (text().isEmpty())
        setAccessibleName(toolTip());
}

} // namespace kh
