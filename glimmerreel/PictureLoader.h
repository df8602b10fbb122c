// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace glimmerreel {

class PictureList;

// The size a JPEG of `full` size decodes to at the reader's scaled decoding
// (1/2, 1/4 or 1/8 of each side, rounded down): the smallest that still
// covers `screen`.
// `full` itself when no reduction covers it.
QSize coverSize(const QSize &full, const QSize &screen);

// The size a JPEG of `full` size is decoded at for `screen`: the smallest
// of the decoder's eighths (1/8 to 7/8 of each side) that still covers it,
// `full` when none does, and an invalid size when that scale's sides are
// not whole (the reader then scales to the screen itself).
QSize jpegDecodeSize(const QSize &full, const QSize &screen);

// `picture` at `size`, scaled smoothly, in the format the screen takes
// (RGB32, transparent parts black), so the switch converts nothing.
QImage fitPicture(const QImage &picture, const QSize &size);

// Reads a picture already scaled smoothly to `size` (stretched, as the show
// draws it) and turned the right way up as its Exif orientation says: a
// large JPEG is decoded at the reduced scale that still covers `size` once
// turned, so a huge photograph never lies in memory at full size. A null
// image when the file cannot be read, or when `cancel` turns true while it
// is read (the show has ended).
QImage loadScaledPicture(const QString &path, const QSize &size,
                         const std::atomic<bool> *cancel = nullptr);

// The next picture of the list from its selected entry on: entries that are
// not pictures, and pictures that cannot be read, are passed over. Leaves
// the entry after the picture selected. A null image when no entry of the
// whole list gives a picture.
QImage loadNextPicture(PictureList &list, const QSize &size,
                       const std::atomic<bool> *cancel = nullptr);

} // namespace glimmerreel
