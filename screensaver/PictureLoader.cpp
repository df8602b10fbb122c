#include "PictureLoader.h"

#include "PictureList.h"

#include <QImageReader>

namespace glimmerreel {

QImage loadScaledPicture(const QString &path, const QSize &size)
{
    QImageReader reader(path);
    reader.setScaledSize(size);
    return reader.read();
}

QImage loadNextPicture(PictureList &list, const QSize &size)
{
    for (int tries = 0; tries < list.listCount(); ++tries) {
        if (!list.scanToPicture())
            return QImage();
        QImage picture = loadScaledPicture(list.selectedPath(), size);
        list.selectNext();
        if (!picture.isNull())
            return picture;
    }
    return QImage();
}

} // namespace glimmerreel
