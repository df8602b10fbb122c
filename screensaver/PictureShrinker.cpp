#include "PictureShrinker.h"

#include <algorithm>

namespace glimmerreel {

namespace {

// Weights are fixed point: a target pixel's add up to exactly kAcross
// across and to kDown down.
constexpr int kAcrossShift = 13;
constexpr quint64 kAcross = 1u << kAcrossShift;
constexpr int kDownShift = 14;
constexpr quint64 kDown = 1u << kDownShift;

// Across, a pixel's three channels are summed at once in one 64-bit number,
// 21 bits apart: 8 bits of value times weights adding up to 2^13 fit.
constexpr int kLane = 21;
constexpr quint64 kLaneMask = (quint64(1) << kLane) - 1;

quint64 lanes(QRgb pixel)
{
    return quint64(qBlue(pixel)) | (quint64(qGreen(pixel)) << kLane) | (quint64(qRed(pixel)) << (2 * kLane));
}

quint32 share(qint64 overlap, qint64 whole, quint64 one)
{
    return quint32((quint64(overlap) * one + quint64(whole) / 2) / quint64(whole));
}

} // namespace

PictureShrinker::PictureShrinker(const QSize &from, const QSize &to)
    : m_from(from), m_to(to),
      m_lanes(size_t(from.width())), m_shrunk(size_t(to.width()) * 3), m_current(size_t(to.width()) * 3),
      m_result(to, QImage::Format_RGB32)
{
    // Source pixel x spans [x * to, (x + 1) * to), target pixel t spans
    // [t * from, (t + 1) * from): whole numbers, so the overlaps are exact.
    const qint64 source = from.width();
    const qint64 target = to.width();
    m_spans.reserve(size_t(target));
    for (qint64 t = 0; t < target; ++t) {
        const qint64 begin = t * source;
        const qint64 end = begin + source;
        Span span{int(begin / target), 0, int(m_weights.size())};
        quint32 total = 0;
        for (qint64 x = span.first; x * target < end; ++x) {
            const qint64 overlap = std::min(end, (x + 1) * target) - std::max(begin, x * target);
            const quint32 weight = share(overlap, source, kAcross);
            m_weights.push_back(weight);
            total += weight;
            ++span.count;
        }
        // Rounding off: the largest weight takes up the difference, so the
        // channels never spill into each other.
        *std::max_element(m_weights.begin() + span.weights, m_weights.end()) += quint32(kAcross) - total;
        m_spans.push_back(span);
    }
}

void PictureShrinker::addRow(const QRgb *row)
{
    if (m_targetRow >= m_to.height())
        return;
    for (int x = 0; x < m_from.width(); ++x)
        m_lanes[size_t(x)] = lanes(row[x]);
    // Across: 8 bits a channel become 16 (the average times 256).
    quint32 *shrunk = m_shrunk.data();
    const quint32 *weights = m_weights.data();
    for (const Span &span : m_spans) {
        const quint32 *weight = weights + span.weights;
        const quint64 *pixel = m_lanes.data() + span.first;
        quint64 sum = 0;
        for (int i = 0; i < span.count; ++i)
            sum += weight[i] * pixel[i];
        shrunk[0] = quint32((sum >> (2 * kLane)) >> (kAcrossShift - 8));
        shrunk[1] = quint32(((sum >> kLane) & kLaneMask) >> (kAcrossShift - 8));
        shrunk[2] = quint32((sum & kLaneMask) >> (kAcrossShift - 8));
        shrunk += 3;
    }

    // Down: the source row spans [y * to, (y + 1) * to), the target row t
    // [t * from, (t + 1) * from); a source row feeds one target row or two.
    const qint64 source = m_from.height();
    const qint64 target = m_to.height();
    const qint64 begin = m_sourceRow * target;
    const qint64 end = begin + target;
    const qint64 rowEnd = (m_targetRow + 1) * source;
    const quint32 here = share(std::min(end, rowEnd) - begin, source, kDown);
    const size_t channels = m_shrunk.size();
    quint32 *current = m_current.data();
    const quint32 *across = m_shrunk.data();
    for (size_t i = 0; i < channels; ++i)
        current[i] += here * across[i];
    ++m_sourceRow;
    if (end >= rowEnd) {
        finishRow();
        if (end > rowEnd) {
            const quint32 next = share(end - rowEnd, source, kDown);
            for (size_t i = 0; i < channels; ++i)
                current[i] = next * across[i];
        }
    }
}

void PictureShrinker::finishRow()
{
    auto *line = reinterpret_cast<QRgb *>(m_result.scanLine(m_targetRow));
    const quint32 *sum = m_current.data();
    constexpr quint32 half = 1u << (kDownShift + 7);
    for (int x = 0; x < m_to.width(); ++x, sum += 3) {
        line[x] = qRgb(int(std::min<quint32>(255, (sum[0] + half) >> (kDownShift + 8))),
                       int(std::min<quint32>(255, (sum[1] + half) >> (kDownShift + 8))),
                       int(std::min<quint32>(255, (sum[2] + half) >> (kDownShift + 8))));
    }
    std::fill(m_current.begin(), m_current.end(), 0);
    ++m_targetRow;
}

} // namespace glimmerreel
