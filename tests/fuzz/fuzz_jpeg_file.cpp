// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerreel's JPEG reader, given whatever a picture folder holds: a file
// it takes for readable decodes to the size it promised, or fails cleanly;
// one that claims more than the reader's limits is refused before anything
// is allocated; nothing crashes, hangs or leaks. Whatever size a header
// claims, the reader is asked to decode it: tools/fuzz bounds each input's
// memory (-malloc_limit_mb, -rss_limit_mb) and time (-timeout).
#include "FuzzCheck.h"

#include "common/jpeg/JpegFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.jpg"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }

    kh::JpegFile jpeg(path);
    if (jpeg.isRefused()) {
        FUZZ_CHECK(!jpeg.isReadable());
        FUZZ_CHECK(jpeg.read(1).isNull());
        return 0;
    }
    if (!jpeg.isReadable())
        return 0;
    const QSize full = jpeg.size();
    FUZZ_CHECK(full.width() > 0 && full.height() > 0);
    FUZZ_CHECK(jpeg.orientation() >= 1 && jpeg.orientation() <= 8);
    FUZZ_CHECK(qint64(full.width()) * full.height() <= kh::JpegFile::kMaxPixels);
    const int eighths = jpeg.eighthsToCover(QSize(64, 48));
    FUZZ_CHECK(eighths >= 1 && eighths <= 8);
    const QSize decoded = jpeg.decodedSize(eighths);
    const QImage picture = jpeg.read(eighths);
    if (!picture.isNull()) {
        FUZZ_CHECK(picture.size() == decoded);
        FUZZ_CHECK(picture.format() == QImage::Format_RGB32);
    }
    // The sizes still answer once the decoder is done.
    FUZZ_CHECK(jpeg.decodedSize(eighths) == decoded);
    FUZZ_CHECK(jpeg.eighthsToCover(QSize(64, 48)) == eighths);

    kh::JpegFile again(path);
    int rows = 0;
    const bool whole = again.readRows(eighths, [&rows](const QRgb *) { ++rows; });
    FUZZ_CHECK(rows <= decoded.height());
    if (whole)
        FUZZ_CHECK(rows == decoded.height());
    return 0;
}
