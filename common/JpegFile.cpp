/*
 * Decodes a JPEG file through libjpeg. The constructor opens the file and installs an error
 * handler that longjmps out of the library. It also installs a source that reads the file in 256
 * KiB blocks, then reads the header, records whether the colour space can be shown and takes the
 * Exif orientation. Size queries can be made any number of times, but each object decodes only
 * once, either whole into a QImage with read() or row by row with readRows(). An optional cancel
 * flag is checked before every row and every refill, and a cancel ends the decode as an error.
 */
#include "JpegFile.h"

#include "ExifOrientation.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace kh {

namespace {

// libjpeg-turbo decodes an MCU on its fast path only while a few kilobytes
// of compressed data wait in the buffer: a large buffer keeps it there.
constexpr qint64 kBufferSize = 256 * 1024;

// The output bytes match QImage::Format_RGB32 in memory: on little-endian machines that is B, G,
// R, then a fourth byte.
constexpr J_COLOR_SPACE kScreenOrder =
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    JCS_EXT_BGRA; // QImage::Format_RGB32 with its alpha byte at 0xff
#else
    JCS_EXT_ARGB;
#endif

// The first Exif segment's orientation; the saved data may be cut short.
int readOrientation(jpeg_saved_marker_ptr marker)
{
    // Only APP1 segments whose first five bytes are "Exif" plus the terminating zero count; at
    // least six bytes are required. With no such segment the orientation is 1.
    for (; marker; marker = marker->next) {
        static const char kExif[] = "Exif";
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6
            && std::memcmp(marker->data, kExif, 5) == 0)
            return exifOrientation(marker->data, marker->data_length);
    }
    return 1;
}

} // namespace

struct JpegFile::Decoder
{
    // Extends the error manager so that fail() can cast info->err back to reach the jump buffer.
    struct ErrorManager : jpeg_error_mgr
    {
        std::jmp_buf jump;
    };
    // The back-pointer lets the static callbacks reach the file, the buffer and the cancel flag.
    struct Source : jpeg_source_mgr
    {
        Decoder *owner;
    };

    QFile file;
    const std::atomic<bool> *cancel = nullptr;
    QByteArray buffer;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Source source{};
    // jpeg_destroy_decompress runs in the destructor only when creation succeeded.
    bool created = false;
    bool readable = false;
    int orientation = 1;
    // Set by the first read or readRows; any later decode returns empty or false.
    bool used = false;

    // Never returns. It jumps to the most recent setjmp: the constructor's while the header is
    // read, or read's and readRows' while decoding.
    static void fail(j_common_ptr info)
    {
        std::longjmp(static_cast<ErrorManager *>(info->err)->jump, 1);
    }
    // Warnings on damaged data: what can be decoded is shown, quietly.
    static void quiet(j_common_ptr) {}

    static void initSource(j_decompress_ptr) {}
    // At end of file, or on a read error, the buffer is given a two-byte end-of-image marker, so
    // the library finishes the image instead of asking for more.
    static boolean fill(j_decompress_ptr info)
    {
        auto *self = static_cast<Source *>(info->src)->owner;
        if (self->cancel && self->cancel->load())
            fail(reinterpret_cast<j_common_ptr>(info));
        const qint64 got = self->file.read(self->buffer.data(), kBufferSize);
        if (got <= 0) {
            // A truncated file ends as the library's own readers end it.
            static const JOCTET end[] = {0xff, JPEG_EOI};
            info->src->next_input_byte = end;
            info->src->bytes_in_buffer = sizeof end;
            return TRUE;
        }
        info->src->next_input_byte = reinterpret_cast<const JOCTET *>(self->buffer.constData());
        info->src->bytes_in_buffer = size_t(got);
        return TRUE;
    }
    // Whole buffers are dropped and refilled until the remainder fits. With 1,000 bytes buffered
    // and 5,000 to skip, one refill follows, and the pointer then moves 4,000 into the new block.
    static void skip(j_decompress_ptr info, long count)
    {
        while (count > long(info->src->bytes_in_buffer)) {
            count -= long(info->src->bytes_in_buffer);
            fill(info);
        }
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= size_t(count);
    }
    static void termSource(j_decompress_ptr) {}
};

JpegFile::JpegFile(const QString &path)
    : d(std::make_unique<Decoder>())
{
    d->file.setFileName(path);
    // Unbuffered, because Decoder's own 256 KiB buffer already batches reads. A file that cannot
    // be opened stays unreadable.
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    d->buffer.resize(kBufferSize);
    d->info.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = &Decoder::fail;
    d->errors.output_message = &Decoder::quiet;
    // An error during creation or header reading lands here, leaving `readable` false.
    if (setjmp(d->errors.jump))
        return;
    jpeg_create_decompress(&d->info);
    d->created = true;
    d->source.owner = d.get();
    d->source.init_source = &Decoder::initSource;
    d->source.fill_input_buffer = &Decoder::fill;
    d->source.skip_input_data = &Decoder::skip;
    d->source.resync_to_restart = &jpeg_resync_to_restart;
    d->source.term_source = &Decoder::termSource;
    d->info.src = &d->source;
    // APP1 segments (Exif, XMP) kept whole: a segment's length field allows no more.
    jpeg_save_markers(&d->info, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&d->info, TRUE);
    // CMYK and YCCK are refused because the output is always in screen order.
    d->readable = d->info.jpeg_color_space != JCS_CMYK && d->info.jpeg_color_space != JCS_YCCK;
    d->orientation = readOrientation(d->info.marker_list);
}

JpegFile::~JpegFile()
{
    if (d->created)
        jpeg_destroy_decompress(&d->info);
}

bool JpegFile::isReadable() const
{
    return d->readable;
}

QSize JpegFile::size() const
{
    return d->readable ? QSize(int(d->info.image_width), int(d->info.image_height)) : QSize();
}

int JpegFile::orientation() const
{
    return d->readable ? d->orientation : 1;
}

// The scale is clamped to 1..8 eighths. For a 4000x3000 image, 1 gives 500x375 and 8 gives the
// full size.
QSize JpegFile::decodedSize(int eighths)
{
    if (!d->readable)
        return QSize();
    d->info.scale_num = unsigned(qBound(1, eighths, 8));
    d->info.scale_denom = 8;
    jpeg_calc_output_dimensions(&d->info);
    return QSize(int(d->info.output_width), int(d->info.output_height));
}

// Returns the smallest scale covering the area in both directions. For 1000x700 on a 4000x3000
// image, 1/8 gives 500x375 and 2/8 gives 1000x750, so the answer is 2. It returns 8 when no
// smaller scale covers.
int JpegFile::eighthsToCover(const QSize &area)
{
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize decoded = decodedSize(eighths);
        if (decoded.width() >= area.width() && decoded.height() >= area.height())
            return eighths;
    }
    return 8;
}

QImage JpegFile::read(int eighths, const std::atomic<bool> *cancel)
{
    if (!d->readable || d->used)
        return QImage();
    d->used = true;
    d->cancel = cancel;
    d->info.out_color_space = kScreenOrder;
    const QSize decoded = decodedSize(eighths);
    // Made before the jump point, so a failed decode leaves nothing unknown behind.
    QImage picture(decoded, QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    // After a failure or cancel, execution resumes here: the decompressor is reset and an empty
    // image is returned.
    if (setjmp(d->errors.jump)) {
        jpeg_abort_decompress(&d->info);
        return QImage();
    }
    jpeg_start_decompress(&d->info);
    // One row per call, written straight into the image, so a cancel is noticed between rows.
    while (d->info.output_scanline < d->info.output_height) {
        if (cancel && cancel->load())
            Decoder::fail(reinterpret_cast<j_common_ptr>(&d->info));
        JSAMPROW row = picture.scanLine(int(d->info.output_scanline));
        jpeg_read_scanlines(&d->info, &row, 1);
    }
    jpeg_finish_decompress(&d->info);
    return picture;
}

bool JpegFile::readRows(int eighths, const std::function<void(const QRgb *row)> &take,
                        const std::atomic<bool> *cancel)
{
    if (!d->readable || d->used)
        return false;
    d->used = true;
    d->cancel = cancel;
    d->info.out_color_space = kScreenOrder;
    const QSize decoded = decodedSize(eighths);
    // A single row buffer is reused for every row, so the pointer passed to `take` is valid only
    // during that call.
    std::vector<QRgb> line(size_t(decoded.width()));
    if (setjmp(d->errors.jump)) {
        jpeg_abort_decompress(&d->info);
        return false;
    }
    jpeg_start_decompress(&d->info);
    while (d->info.output_scanline < d->info.output_height) {
        if (cancel && cancel->load())
            Decoder::fail(reinterpret_cast<j_common_ptr>(&d->info));
        JSAMPROW row = reinterpret_cast<JSAMPROW>(line.data());
        jpeg_read_scanlines(&d->info, &row, 1);
        take(line.data());
    }
    jpeg_finish_decompress(&d->info);
    return true;
}

} // namespace kh
