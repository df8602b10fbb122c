#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace glimmerreel {

class PictureList;

// Reads a picture already scaled to `size` (stretched, as the show draws
// it): a JPEG is decoded at a reduced scale, so a huge photograph never
// lies in memory at full size. A null image when the file cannot be read.
QImage loadScaledPicture(const QString &path, const QSize &size);

// The next picture of the list from its selected entry on: entries that are
// not pictures, and pictures that cannot be read, are passed over. Leaves
// the entry after the picture selected. A null image when no entry of the
// whole list gives a picture.
QImage loadNextPicture(PictureList &list, const QSize &size);

} // namespace glimmerreel
