// SPDX-License-Identifier: GPL-3.0-or-later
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

constexpr J_COLOR_SPACE kScreenOrder =
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    JCS_EXT_BGRA; // QImage::Format_RGB32 with its alpha byte at 0xff
#else
    JCS_EXT_ARGB;
#endif

// The first Exif segment's orientation; the saved data may be cut short.
int readOrientation(jpeg_saved_marker_ptr marker)
{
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
    struct ErrorManager : jpeg_error_mgr
    {
        std::jmp_buf jump;
    };
    struct Source : jpeg_source_mgr
    {
        Decoder *owner;
    };
    struct Progress : jpeg_progress_mgr
    {
        Decoder *owner;
    };

    QFile file;
    const std::atomic<bool> *cancel = nullptr;
    QByteArray buffer;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Source source{};
    Progress progress{};
    bool created = false;
    bool readable = false;
    int orientation = 1;
    bool used = false;

    static void fail(j_common_ptr info)
    {
        std::longjmp(static_cast<ErrorManager *>(info->err)->jump, 1);
    }
    // Warnings on damaged data: what can be decoded is shown, quietly.
    static void quiet(j_common_ptr) {}

    // Called by the library before each row of blocks of each scan it takes
    // in, and before each row it puts out: a file small enough to lie in one
    // buffer never calls fill() again, so the cancel flag is read here too.
    static void monitor(j_common_ptr common)
    {
        auto *self = static_cast<Progress *>(common->progress)->owner;
        if (self->info.input_scan_number > kMaxScans || (self->cancel && self->cancel->load()))
            fail(common);
    }

    // The memory the library's whole-picture coefficient buffer would take:
    // a progressive or multi-scan file keeps every block until its last scan.
    qint64 coefficientBytes()
    {
        if (!jpeg_has_multiple_scans(&info))
            return 0;
        qint64 bytes = 0;
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info &component = info.comp_info[c];
            const qint64 across = (qint64(component.width_in_blocks) + component.h_samp_factor - 1)
                / component.h_samp_factor * component.h_samp_factor;
            const qint64 down = (qint64(component.height_in_blocks) + component.v_samp_factor - 1)
                / component.v_samp_factor * component.v_samp_factor;
            bytes += across * down * qint64(sizeof(JBLOCK));
        }
        return bytes;
    }

    static void initSource(j_decompress_ptr) {}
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

    void prepare(int eighths)
    {
        info.out_color_space = kScreenOrder;
        info.scale_num = unsigned(qBound(1, eighths, 8));
        info.scale_denom = 8;
    }
    // Within a jump point: takes in every scan of a progressive file.
    void start(const QSize &decoded)
    {
        jpeg_start_decompress(&info);
        if (QSize(int(info.output_width), int(info.output_height)) != decoded)
            fail(reinterpret_cast<j_common_ptr>(&info));
    }
};

JpegFile::JpegFile(const QString &path)
    : d(std::make_unique<Decoder>())
{
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    d->buffer.resize(kBufferSize);
    d->info.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = &Decoder::fail;
    d->errors.output_message = &Decoder::quiet;
    if (setjmp(d->errors.jump))
        return;
    jpeg_create_decompress(&d->info);
    d->created = true;
    // Honoured by the library's own memory manager: a picture whose buffers
    // would pass it fails with an error instead of being allocated.
    d->info.mem->max_memory_to_use = long(kMaxMemory);
    d->progress.owner = d.get();
    d->progress.progress_monitor = &Decoder::monitor;
    d->info.progress = &d->progress;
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
    d->orientation = readOrientation(d->info.marker_list);
    m_refused = qint64(d->info.image_width) * d->info.image_height > kMaxPixels
        || d->coefficientBytes() > kMaxMemory;
    if (m_refused)
        return;
    if (d->info.jpeg_color_space == JCS_CMYK || d->info.jpeg_color_space == JCS_YCCK)
        return;
    // Every scale's size now: once a decode has begun or ended, the library
    // answers no more questions.
    for (int eighths = 1; eighths <= 8; ++eighths) {
        d->info.scale_num = unsigned(eighths);
        d->info.scale_denom = 8;
        jpeg_calc_output_dimensions(&d->info);
        m_decoded[size_t(eighths - 1)] = QSize(int(d->info.output_width), int(d->info.output_height));
    }
    d->readable = true;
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

bool JpegFile::isRefused() const
{
    return m_refused;
}

QSize JpegFile::size() const
{
    return d->readable ? QSize(int(d->info.image_width), int(d->info.image_height)) : QSize();
}

int JpegFile::orientation() const
{
    return d->readable ? d->orientation : 1;
}

QSize JpegFile::decodedSize(int eighths) const
{
    return m_decoded[size_t(qBound(1, eighths, 8) - 1)];
}

int JpegFile::eighthsToCover(const QSize &area) const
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
    d->prepare(eighths);
    const QSize decoded = decodedSize(eighths);
    // Made before the jump point, so a failed decode leaves nothing unknown behind.
    QImage picture(decoded, QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    if (setjmp(d->errors.jump)) {
        jpeg_abort_decompress(&d->info);
        return QImage();
    }
    d->start(decoded);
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
    d->prepare(eighths);
    const QSize decoded = decodedSize(eighths);
    std::vector<QRgb> line(size_t(decoded.width()));
    if (setjmp(d->errors.jump)) {
        jpeg_abort_decompress(&d->info);
        return false;
    }
    d->start(decoded);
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
