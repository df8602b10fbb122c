// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowKit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace kh {

QPixmap svgPixmap(const QString &resource, const QSize &size, const QColor &ground, qreal pixelRatio)
{
    QSvgRenderer renderer(resource);
    if (!renderer.isValid() || size.isEmpty())
        return QPixmap();
    QPixmap pixmap(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio)));
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(ground);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

void paintBlack(QWidget *widget, const QColor &text)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, Qt::black);
    if (text.isValid())
        pal.setColor(QPalette::WindowText, text);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

bool globalPlacesKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void bringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Over a full-screen window of the program it stands only as that
    // window's own: a Wayland compositor shows nothing else in front of it.
    // Told before the window is mapped, which is when Wayland learns it.
    if (!window->isVisible()) {
        for (QWidget *other : QApplication::topLevelWidgets()) {
            if (other != window && other->isVisible() && other->isFullScreen() && other->windowHandle()) {
                window->winId();
                QWindow *handle = window->windowHandle();
                if (handle->transientParent() == other->windowHandle())
                    break;
                const QPointer<QWindow> before = handle->transientParent();
                handle->setTransientParent(other->windowHandle());
                // Back to its own owner once the full-screen window is gone.
                QObject::connect(other->windowHandle(), &QObject::destroyed, handle,
                                 [handle, before] { handle->setTransientParent(before); });
                break;
            }
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace kh
