#include "Picture.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// The pictures live in a static library: nothing would pull them into the
// program unless they are registered by name.
static void registerPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace keymint {

QPixmap renderPicture(const QString &resource, QSize size, qreal pixelRatio)
{
    static const bool registered = (registerPictures(), true);
    Q_UNUSED(registered);
    QSvgRenderer renderer(resource);
    if (!renderer.isValid() || size.isEmpty())
        return QPixmap();
    QPixmap pixmap(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio)));
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace keymint
