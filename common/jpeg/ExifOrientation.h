// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace kh {

// Which way up a photograph is meant to be seen: the Exif "Orientation" tag,
// 1 (as stored) to 8. 2 and 4 are mirrored; 5 to 8 are turned a quarter
// (5 and 7 mirrored too), so their sides swap.

// The orientation an APP1 segment's payload ("Exif\0\0" and a TIFF block,
// either byte order) gives: 1 when the tag is absent, unknown or the data
// is cut short or garbled. Reads nothing outside [data, data + size).
int exifOrientation(const unsigned char *data, std::size_t size);

// Whether the orientation turns the picture a quarter, swapping its sides.
bool swapsSides(int orientation);

// The picture as it is meant to be seen: `stored` turned and mirrored as
// `orientation` says (1, or an unknown value, leaves it as it is). A picture
// handed over unshared is mirrored in its own memory.
QImage orientPicture(QImage stored, int orientation);

} // namespace kh
