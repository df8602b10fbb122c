// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPane.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace glimmerreel {

ScreenPane::ScreenPane(QScreen *screen)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ScreenPane"));
    // paintEvent covers every pixel, black or the stretched picture, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setGeometry(screen->geometry());
    // winId() creates the native window, so windowHandle() on the next line is not null and the
    // pane can be put on its screen.
    winId();
    windowHandle()->setScreen(screen);
}

void ScreenPane::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void ScreenPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the pane's rect without keeping its proportions.
    painter.drawPixmap(rect(), m_picture);
}

void ScreenPane::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pointer.moved(event->position().toPoint()))
        emit pointerMoved();
}

} // namespace glimmerreel
