// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsArt.h"

#include "common/widgets/WindowKit.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace wakesong {

namespace {

QSvgRenderer *renderer(const QString &resource)
{
    // Parsed once per picture; windows that repaint reuse it.
    static QHash<QString, QSvgRenderer *> cache;
    // The reference goes into the cache slot, so the assignment below fills the cache. A renderer
    // is created once per resource path and kept for the life of the program.
    QSvgRenderer *&r = cache[resource];
    if (!r)
        r = new QSvgRenderer(resource);
    return r;
}

} // namespace

void OptionsArt::render(QPainter *painter, const QString &resource, const QRectF &target)
{
    QSvgRenderer *r = renderer(resource);
    // An invalid or missing picture stays cached and draws nothing on each paint.
    if (r->isValid())
        r->render(painter, target);
}

QPixmap OptionsArt::pixmap(const QString &resource, const QSize &size)
{
    // Goes through kh::svgPixmap, not through the renderer cache above.
    return kh::svgPixmap(resource, size);
}

} // namespace wakesong
