/*
 * Small window helpers: drawing an SVG resource into a pixmap at a device pixel ratio, a black
 * background, a check that is false on Wayland platforms, and bringing a window forward.
 */
#include "WindowKit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>

namespace kh {

QPixmap svgPixmap(const QString &resource, const QSize &size, const QColor &ground, qreal pixelRatio)
{
    QSvgRenderer renderer(resource);
    if (!renderer.isValid() || size.isEmpty())
        return QPixmap();
    // The pixel size is rounded up, so a fractional ratio still covers the logical size: 100x50 at
    // 1.25 gives 125x63, because 62.5 rounds up.
    QPixmap pixmap(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio)));
    pixmap.setDevicePixelRatio(pixelRatio);
    // The ground shows through wherever the SVG is transparent; rendering uses logical coordinates
    // because the device pixel ratio is set.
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
    // Without auto-fill, a child widget does not paint its Window colour, so the black would not
    // show.
    widget->setAutoFillBackground(true);
}

bool globalPlacesKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void bringToFront(QWidget *window)
{
    // Only the minimized bit is cleared, so a maximized or full-screen state is kept.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace kh
