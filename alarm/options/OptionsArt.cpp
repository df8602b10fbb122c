#include "OptionsArt.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The pictures sit in a static library, whose resources are linked in
// only when something names them.
static void initOptionsResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(options);
        return true;
    }();
    (void)done;
}

namespace wakesong {

namespace {

QSvgRenderer *renderer(const QString &resource)
{
    initOptionsResources();
    // Parsed once per picture; windows that repaint reuse it.
    static QHash<QString, QSvgRenderer *> cache;
    QSvgRenderer *&r = cache[resource];
    if (!r)
        r = new QSvgRenderer(resource);
    return r;
}

} // namespace

void OptionsArt::render(QPainter *painter, const QString &resource, const QRectF &target)
{
    QSvgRenderer *r = renderer(resource);
    if (r->isValid())
        r->render(painter, target);
}

QPixmap OptionsArt::pixmap(const QString &resource, const QSize &size)
{
    QSvgRenderer *r = renderer(resource);
    if (!r->isValid())
        return QPixmap();
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    r->render(&painter, QRectF(QPointF(0, 0), size));
    return out;
}

} // namespace wakesong
