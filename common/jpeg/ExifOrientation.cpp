// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifOrientation.h"

#include <QTransform>

#include <cstring>
#include <utility>

namespace kh {

namespace {

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShortType = 3;

// A TIFF block read in its own byte order; reads past its end give 0 and
// mark it broken, so one check at the end covers every read.
class Tiff
{
public:
    Tiff(const unsigned char *data, std::size_t size, bool bigEndian)
        : m_data(data), m_size(size), m_big(bigEndian)
    {
    }
    unsigned u16(std::size_t at)
    {
        if (at > m_size || m_size - at < 2)
            return broken();
        const unsigned a = m_data[at], b = m_data[at + 1];
        return m_big ? (a << 8 | b) : (b << 8 | a);
    }
    unsigned long u32(std::size_t at)
    {
        const unsigned long high = u16(at), low = u16(at + 2);
        return m_big ? (high << 16 | low) : (low << 16 | high);
    }
    bool ok() const { return m_ok; }

private:
    unsigned broken()
    {
        m_ok = false;
        return 0;
    }

    const unsigned char *m_data;
    std::size_t m_size;
    bool m_big;
    bool m_ok = true;
};

} // namespace

int exifOrientation(const unsigned char *data, std::size_t size)
{
    static const char kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (!data || size < sizeof kHeader + 8 || std::memcmp(data, kHeader, sizeof kHeader) != 0)
        return 1;
    const unsigned char *tiffData = data + sizeof kHeader;
    const std::size_t tiffSize = size - sizeof kHeader;
    bool big;
    if (tiffData[0] == 'M' && tiffData[1] == 'M')
        big = true;
    else if (tiffData[0] == 'I' && tiffData[1] == 'I')
        big = false;
    else
        return 1;
    Tiff tiff(tiffData, tiffSize, big);
    if (tiff.u16(2) != 42)
        return 1;
    const unsigned long ifd = tiff.u32(4);
    if (ifd >= tiffSize)
        return 1;
    const unsigned count = tiff.u16(ifd);
    // Each entry is checked against the end: a count larger than the block
    // holds ends the walk at the block's end.
    for (unsigned i = 0; i < count && tiff.ok(); ++i) {
        const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
        if (entry > tiffSize || tiffSize - entry < 12)
            return 1;
        if (tiff.u16(entry) != kOrientationTag)
            continue;
        // A short, left-justified in the entry's value field.
        if (tiff.u16(entry + 2) != kShortType || tiff.u32(entry + 4) < 1)
            return 1;
        const unsigned value = tiff.u16(entry + 8);
        return tiff.ok() && value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QImage orientPicture(QImage stored, int orientation)
{
    if (stored.isNull())
        return stored;
    // Quarter turns clockwise on the screen (y grows downwards); Qt takes
    // exact quarter turns without resampling.
    const auto turned = [&stored](int degrees) { return stored.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2: return std::move(stored).mirrored(true, false);
    case 3: return std::move(stored).mirrored(true, true);
    case 4: return std::move(stored).mirrored(false, true);
    case 5: return turned(90).mirrored(true, false);
    case 6: return turned(90);
    case 7: return turned(90).mirrored(false, true);
    case 8: return turned(270);
    default: return stored;
    }
}

} // namespace kh
