// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureLoader.h"

#include "PictureList.h"
#include "PictureShrinker.h"

#include "common/jpeg/ExifOrientation.h"
#include "common/jpeg/JpegFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtMath>

namespace glimmerreel {

namespace {

// The file as the reader sees it; once `cancel` is set it reads as ended,
// so a decode that is no longer wanted finishes within one buffer.
class CancellableFile : public QIODevice
{
public:
    CancellableFile(const QString &path, const std::atomic<bool> *cancel)
        : m_file(path), m_cancel(cancel)
    {
    }
    bool open(OpenMode mode) override
    {
        return m_file.open(mode) && QIODevice::open(mode);
    }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (m_cancel && m_cancel->load())
            return -1;
        return m_file.read(data, max);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile m_file;
    const std::atomic<bool> *m_cancel;
};

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

} // namespace

QSize coverSize(const QSize &full, const QSize &screen)
{
    if (full.isEmpty() || screen.isEmpty())
        return full;
    for (int denominator : {8, 4, 2}) {
        const QSize reduced(full.width() / denominator, full.height() / denominator);
        if (reduced.width() >= screen.width() && reduced.height() >= screen.height())
            return reduced;
    }
    return full;
}

QSize jpegDecodeSize(const QSize &full, const QSize &screen)
{
    if (full.isEmpty() || screen.isEmpty())
        return full;
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize reduced(full.width() * eighths / 8, full.height() * eighths / 8);
        if (reduced.width() < screen.width() || reduced.height() < screen.height())
            continue;
        // The reader picks its eighths from the asked size itself, and the
        // decoder rounds up: only an exact fit is left unscaled by the reader.
        const double factor = qMin(double(full.width()) / reduced.width(),
                                   double(full.height()) / reduced.height());
        const bool exact = (full.width() * eighths) % 8 == 0 && (full.height() * eighths) % 8 == 0;
        return exact && qCeil(8 / factor) == eighths ? reduced : QSize();
    }
    return full;
}

QImage fitPicture(const QImage &picture, const QSize &size)
{
    if (picture.isNull() || !size.isValid())
        return picture;
    if (!picture.hasAlphaChannel()) {
        if (picture.size() == size)
            return picture.convertToFormat(QImage::Format_RGB32);
        const QImage source = picture.convertToFormat(QImage::Format_RGB32);
        if (size.width() <= source.width() && size.height() <= source.height()) {
            // Shrunk on this thread alone: Qt's own smooth scaling would
            // borrow more threads, at the window's priority.
            PictureShrinker shrinker(source.size(), size);
            for (int y = 0; y < source.height(); ++y)
                shrinker.addRow(reinterpret_cast<const QRgb *>(source.constScanLine(y)));
            return shrinker.result();
        }
        // Enlarged by Qt's smooth scaling: a painter on the worker would
        // interpolate faster but keeps megabytes of its own for good.
        return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }
    // Transparent parts show the show's black, as they would on screen.
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(Qt::black);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size),
                      picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return fitted;
}

QImage loadScaledPicture(const QString &path, const QSize &size, const std::atomic<bool> *cancel)
{
    QImage picture;
    bool viaJpeg = false;
    if (size.isValid()) {
        // A JPEG is decoded at the smallest of its eighths that still covers
        // the screen, straight into the screen's format; the decoder is gone
        // before the scaled copy is made.
        kh::JpegFile jpeg(path);
        if (jpeg.isRefused())
            return QImage();
        if (jpeg.isReadable()) {
            // Decoded and shrunk as stored, turned the right way up after:
            // a photo taken upright has its sides swapped until then.
            const int orientation = jpeg.orientation();
            const QSize stored = kh::swapsSides(orientation) ? size.transposed() : size;
            const int eighths = jpeg.eighthsToCover(stored);
            const QSize decoded = jpeg.decodedSize(eighths);
            if (decoded != stored && decoded.width() >= stored.width() && decoded.height() >= stored.height()) {
                // Shrunk row by row as it decodes: only the screen-sized result is held.
                PictureShrinker shrinker(decoded, stored);
                const bool whole = jpeg.readRows(eighths, [&shrinker](const QRgb *row) { shrinker.addRow(row); },
                                                 cancel);
                return whole && !cancelled(cancel) ? kh::orientPicture(shrinker.result(), orientation) : QImage();
            }
            picture = kh::orientPicture(jpeg.read(eighths, cancel), orientation);
            viaJpeg = true;
        }
    }
    if (!viaJpeg) {
        CancellableFile file(path, cancel);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        QImageReader reader(&file);
        // The other formats, and a CMYK JPEG, within the same limits: by the
        // size the header claims before anything is read, then by what the
        // decoded picture takes.
        reader.setAllocationLimit(int(kh::JpegFile::kMaxMemory / (1024 * 1024)));
        if (qint64(reader.size().width()) * reader.size().height() > kh::JpegFile::kMaxPixels)
            return QImage();
        // Turned the right way up as its Exif orientation says, after any
        // scaling: the sizes below are the picture's as stored.
        reader.setAutoTransform(true);
        // Much larger than the screen: the reader decodes at the reduced
        // scale that still covers it, so a huge photograph never lies in
        // memory at full size. Where that scale's size is not exact, the
        // reader scales to the screen itself.
        if (reader.format() == "jpeg") {
            const QSize full = reader.size();
            const QSize stored = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                ? size.transposed() : size;
            const QSize decoded = jpegDecodeSize(full, stored);
            if (decoded != full)
                reader.setScaledSize(decoded.isValid() ? decoded : stored);
        }
        picture = reader.read();
        // The decoder's buffers go before the scaled copy is made.
    }
    if (picture.isNull() || cancelled(cancel))
        return QImage();
    return fitPicture(picture, size);
}

QImage loadNextPicture(PictureList &list, const QSize &size, const std::atomic<bool> *cancel)
{
    for (int tries = 0; tries < list.listCount(); ++tries) {
        if (!list.scanToPicture())
            return QImage();
        QImage picture = loadScaledPicture(list.selectedPath(), size, cancel);
        list.selectNext();
        if (!picture.isNull() || cancelled(cancel))
            return picture;
    }
    return QImage();
}

} // namespace glimmerreel
