// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureShrinker.h"

#include <algorithm>
#include <cstring>

namespace glimmerreel {

namespace {

// Down, a source row's share of a target row is in 65536ths: a byte times
// the shares adding up to one fits 32 bits with room to spare.
constexpr int kDownShift = 16;

// A pixel's four bytes in memory order, summed as four numbers at once.
// Byte by byte, the alpha byte averages to the 0xff it is in every source
// pixel, on either byte order.
using Channels = float __attribute__((vector_size(16)));
using Whole = qint32 __attribute__((vector_size(16)));
using Bytes = quint8 __attribute__((vector_size(4)));

Channels channels(const quint32 *sums)
{
    Whole whole;
    std::memcpy(&whole, sums, sizeof whole);
    return __builtin_convertvector(whole, Channels);
}

void store(Channels average, QRgb *pixel)
{
    // Weights that add up to one keep the average within 0..255 but for
    // the float's last bits: 255 must never round to 256, a byte's 0.
    Whole whole = __builtin_convertvector(average + 0.5f, Whole);
    for (int i = 0; i < 4; ++i)
        whole[i] = std::clamp(whole[i], 0, 255);
    const Bytes bytes = __builtin_convertvector(whole, Bytes);
    std::memcpy(pixel, &bytes, sizeof bytes);
}

// Where `offset` of `whole` lies, in 65536ths, rounded. A source row's share
// of a target row is the difference of where it ends and where it begins:
// rounded each on its own, the hundreds of shares of a large reduction
// would add up to well past one.
quint32 position(qint64 offset, qint64 whole)
{
    return quint32(((quint64(offset) << kDownShift) + quint64(whole) / 2) / quint64(whole));
}

// Plain loops over bytes with nothing else behind the pointers: optimised
// fully (see CMakeLists.txt), the compiler makes them whole-register ones.
void sumDown(quint32 *__restrict sums, const quint8 *__restrict bytes, int count, quint32 weight)
{
    for (int i = 0; i < count; ++i)
        sums[i] += weight * bytes[i];
}

void startDown(quint32 *__restrict sums, const quint8 *__restrict bytes, int count, quint32 weight)
{
    for (int i = 0; i < count; ++i)
        sums[i] = weight * bytes[i];
}

} // namespace

PictureShrinker::PictureShrinker(const QSize &from, const QSize &to)
    : m_from(from), m_to(to), m_down(size_t(from.width()) * 4), m_result(to, QImage::Format_RGB32)
{
    // Source pixel x spans [x * to, (x + 1) * to), target pixel t spans
    // [t * from, (t + 1) * from): whole numbers, so the overlaps are exact.
    // The down sums' 65536ths are taken out here too.
    const qint64 source = from.width();
    const qint64 target = to.width();
    m_spans.reserve(size_t(target));
    for (qint64 t = 0; t < target; ++t) {
        const qint64 begin = t * source;
        const qint64 end = begin + source;
        Span span{int(begin / target), 0, int(m_weights.size())};
        for (qint64 x = span.first; x < source && x * target < end; ++x) {
            const qint64 overlap = std::min(end, (x + 1) * target) - std::max(begin, x * target);
            m_weights.push_back(float(double(overlap) / double(source) / double(1 << kDownShift)));
            ++span.count;
        }
        m_spans.push_back(span);
    }
}

void PictureShrinker::addRow(const QRgb *row)
{
    if (m_targetRow >= m_to.height())
        return;
    // Down first, at the source's width: a source row feeds one target row
    // or two, and across is summed once a target row, not once a source row.
    // The source row spans [y * to, (y + 1) * to), the target row t
    // [t * from, (t + 1) * from).
    const qint64 source = m_from.height();
    const qint64 target = m_to.height();
    const qint64 begin = m_sourceRow * target;
    const qint64 end = begin + target;
    const qint64 rowBegin = m_targetRow * source;
    const qint64 rowEnd = rowBegin + source;
    const auto *bytes = reinterpret_cast<const quint8 *>(row);
    const int count = int(m_down.size());
    sumDown(m_down.data(), bytes, count,
            position(std::min(end, rowEnd) - rowBegin, source) - position(std::max(begin, rowBegin) - rowBegin, source));
    ++m_sourceRow;
    if (end < rowEnd)
        return;
    finishRow();
    startDown(m_down.data(), bytes, count, position(end - rowEnd, source));
}

void PictureShrinker::finishRow()
{
    auto *line = reinterpret_cast<QRgb *>(m_result.scanLine(m_targetRow));
    const quint32 *down = m_down.data();
    const float *weights = m_weights.data();
    for (const Span &span : m_spans) {
        const float *weight = weights + span.weights;
        const quint32 *pixel = down + size_t(span.first) * 4;
        Channels sum = {};
        for (int i = 0; i < span.count; ++i, pixel += 4)
            sum += weight[i] * channels(pixel);
        store(sum, line++);
    }
    ++m_targetRow;
}

} // namespace glimmerreel
