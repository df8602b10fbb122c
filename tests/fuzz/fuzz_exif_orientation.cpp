// SPDX-License-Identifier: GPL-3.0-or-later
// The Exif orientation of glimmerreel's photographs, given whatever an APP1
// segment of a picture in the user's folder holds: always a value of 1 to 8,
// read from inside the segment only, and a picture turned by it keeps its
// pixels, with its sides swapped exactly when the value says so.
#include "FuzzCheck.h"

#include "common/jpeg/ExifOrientation.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly the input's size, so a read past its end is seen.
    const std::unique_ptr<unsigned char[]> segment(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(segment.get(), data, size);
    const int orientation = kh::exifOrientation(segment.get(), size);
    FUZZ_CHECK(orientation >= 1 && orientation <= 8);

    QImage stored(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            stored.setPixel(x, y, qRgb(x, y, 0));
    const QImage seen = kh::orientPicture(stored, orientation);
    FUZZ_CHECK(seen.size() == (kh::swapsSides(orientation) ? QSize(2, 3) : QSize(3, 2)));
    FUZZ_CHECK(seen.format() == QImage::Format_RGB32);
    int sum = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            sum += qRed(seen.pixel(x, y)) + 4 * qGreen(seen.pixel(x, y));
    FUZZ_CHECK(sum == 2 * (0 + 1 + 2) + 4 * 3); // every pixel once, none lost or doubled
    return 0;
}
