// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace kh {

// A JPEG file decoded by libjpeg-turbo itself: at any of its eighths of the
// full size, straight into the screen's pixel format, read through a buffer
// large enough for the decoder's fast path, and given up within a row of
// blocks once a cancel flag turns true.
//
// A header states any size up to 65500 square in a few bytes, and a file of
// a few kilobytes can hold thousands of scans: a file that asks for more
// than the limits below is refused before anything is allocated for it.
class JpegFile
{
public:
    // The most pixels a picture may claim: the largest cameras take about
    // 150 million (14204 x 10652), and a picture of this many, decoded at an
    // eighth of each side, is still over three times a 4K screen.
    static constexpr qint64 kMaxPixels = 200'000'000;
    // The most memory one decode may ask the library for. A baseline JPEG
    // needs a few rows at a time whatever its size; a progressive one holds
    // every coefficient until its last scan, two bytes a sample: this admits
    // progressive photographs up to 64 megapixels (4:2:0), or 32 (4:4:4).
    static constexpr qint64 kMaxMemory = 192 * 1024 * 1024;
    // The most scans a progressive JPEG may have: encoders write about ten
    // (libjpeg's own script 10, grey 6); each extra scan walks the whole
    // picture again, so a file of repeated empty scans costs time alone.
    static constexpr int kMaxScans = 100;

    explicit JpegFile(const QString &path);
    ~JpegFile();
    JpegFile(const JpegFile &) = delete;
    JpegFile &operator=(const JpegFile &) = delete;

    // Whether the header was read, the picture is within the limits and
    // its pixels can come as RGB (not CMYK).
    bool isReadable() const;
    // Whether the header was read and claims more pixels or memory than the
    // limits allow: no other reader should try it either.
    bool isRefused() const;
    QSize size() const;
    // Which way up the picture is meant to be seen: its Exif orientation,
    // 1 (as stored) to 8. The sizes and pixels here are always as stored.
    int orientation() const;
    // The smallest eighths (1 to 8) whose decoded size still covers `area`;
    // 8 when none smaller does.
    int eighthsToCover(const QSize &area) const;
    // Worked out with the header, so it holds before, during and after a read.
    QSize decodedSize(int eighths) const;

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
    std::array<QSize, 8> m_decoded; // at 1 to 8 eighths; empty when not readable
    bool m_refused = false;
};

} // namespace kh
