/*
 * Renders the engine's SVG resources into pixmaps on a transparent fill: the main window's
 * background at a requested size, and a tray icon that holds the clock picture at six square
 * sizes.
 */
#include "Artwork.h"

#include <QPainter>
#include <QSvgRenderer>

// Resources of a static library are linked only when asked for by name.
static void initArtworkResources()
{
    Q_INIT_RESOURCE(engine);
}

namespace wakesong::Artwork {

namespace {
QPixmap render(const QString &resource, const QSize &size)
{
    // The comma expression runs the resource registration exactly once, on the first render call,
    // through the one-time initialisation of a function-local static.
    static const bool initialised = (initArtworkResources(), true);
    Q_UNUSED(initialised);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    // An unreadable resource yields a null pixmap rather than a blank one.
    if (!renderer.isValid())
        return QPixmap();
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
} // namespace

QPixmap background(const QSize &size)
{
    return render(QStringLiteral(":/wakesong/engine/background.svg"), size);
}

QIcon trayIcon()
{
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(render(QStringLiteral(":/wakesong/engine/trayclock.svg"), QSize(side, side)));
    return icon;
}

} // namespace wakesong::Artwork
