#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace kh {

// A JPEG file decoded by libjpeg-turbo itself: at any of its eighths of the
// full size, straight into the screen's pixel format, read through a buffer
// large enough for the decoder's fast path, and given up within a row
// once a cancel flag turns true.
class JpegFile
{
public:
    explicit JpegFile(const QString &path);
    ~JpegFile();
    JpegFile(const JpegFile &) = delete;
    JpegFile &operator=(const JpegFile &) = delete;

    // Whether the header was read and the pixels can come as RGB (not CMYK).
    bool isReadable() const;
    QSize size() const;
    // Which way up the picture is meant to be seen: its Exif orientation,
    // 1 (as stored) to 8. The sizes and pixels here are always as stored.
    int orientation() const;
    // The smallest eighths (1 to 8) whose decoded size still covers `area`;
    // 8 when none smaller does.
    int eighthsToCover(const QSize &area);
    QSize decodedSize(int eighths);

    // The picture at `eighths`/8 of each side (rounded up), Format_RGB32.
    // A null image on a broken file or when `cancel` turns true meanwhile.
    // Decodes once; the file is done with afterwards.
    QImage read(int eighths, const std::atomic<bool> *cancel = nullptr);
    // The same picture handed over a row at a time (decodedSize(eighths)
    // wide, RGB32), top to bottom, each row only valid during the call.
    // False on a broken file or when `cancel` turns true meanwhile.
    bool readRows(int eighths, const std::function<void(const QRgb *row)> &take,
                  const std::atomic<bool> *cancel = nullptr);

private:
    struct Decoder;
    std::unique_ptr<Decoder> d;
};

} // namespace kh
