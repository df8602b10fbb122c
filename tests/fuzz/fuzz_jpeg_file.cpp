// glimmerreel's JPEG reader, given whatever a picture folder holds: a file
// it takes for readable decodes to the size it promised, or fails cleanly;
// nothing crashes, hangs or leaks.
#include "FuzzCheck.h"

#include "common/JpegFile.h"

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
    if (!jpeg.isReadable())
        return 0;
    const QSize full = jpeg.size();
    FUZZ_CHECK(full.width() > 0 && full.height() > 0);
    FUZZ_CHECK(jpeg.orientation() >= 1 && jpeg.orientation() <= 8);
    const int eighths = jpeg.eighthsToCover(QSize(64, 48));
    FUZZ_CHECK(eighths >= 1 && eighths <= 8);
    const QSize decoded = jpeg.decodedSize(eighths);
    // A header may claim any size up to 65535 square; only small pictures
    // are worth decoding here.
    if (qint64(decoded.width()) * decoded.height() > 1 << 20)
        return 0;
    const QImage picture = jpeg.read(eighths);
    if (!picture.isNull()) {
        FUZZ_CHECK(picture.size() == decoded);
        FUZZ_CHECK(picture.format() == QImage::Format_RGB32);
    }

    kh::JpegFile again(path);
    int rows = 0;
    const bool whole = again.readRows(eighths, [&rows](const QRgb *) { ++rows; });
    FUZZ_CHECK(rows <= decoded.height());
    if (whole)
        FUZZ_CHECK(rows == decoded.height());
    return 0;
}
