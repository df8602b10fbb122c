#include "PictureShrinker.h"

#include <algorithm>

namespace glimmerreel {

namespace {

// Weights are fixed point: a target pixel's add up to kOne, in each direction.
constexpr int kShift = 14;
constexpr quint64 kOne = 1u << kShift;

quint32 share(qint64 overlap, qint64 whole)
{
    return quint32((quint64(overlap) * kOne + quint64(whole) / 2) / quint64(whole));
}

} // namespace

PictureShrinker::PictureShrinker(const QSize &from, const QSize &to)
    : m_from(from), m_to(to),
      m_shrunk(size_t(to.width()) * 3), m_current(size_t(to.width()) * 3),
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
        for (qint64 x = span.first; x * target < end; ++x) {
            const qint64 overlap = std::min(end, (x + 1) * target) - std::max(begin, x * target);
            m_weights.push_back(share(overlap, source));
            ++span.count;
        }
        m_spans.push_back(span);
    }
}

void PictureShrinker::addRow(const QRgb *row)
{
    if (m_targetRow >= m_to.height())
        return;
    // Across: 8 bits a channel become 16 (the average times 256).
    quint32 *shrunk = m_shrunk.data();
    for (const Span &span : m_spans) {
        const quint32 *weight = m_weights.data() + span.weights;
        const QRgb *pixel = row + span.first;
        quint32 red = 0, green = 0, blue = 0;
        for (int i = 0; i < span.count; ++i) {
            red += weight[i] * qRed(pixel[i]);
            green += weight[i] * qGreen(pixel[i]);
            blue += weight[i] * qBlue(pixel[i]);
        }
        shrunk[0] = red >> (kShift - 8);
        shrunk[1] = green >> (kShift - 8);
        shrunk[2] = blue >> (kShift - 8);
        shrunk += 3;
    }

    // Down: the source row spans [y * to, (y + 1) * to), the target row t
    // [t * from, (t + 1) * from); a source row feeds one target row or two.
    const qint64 source = m_from.height();
    const qint64 target = m_to.height();
    const qint64 begin = m_sourceRow * target;
    const qint64 end = begin + target;
    const qint64 rowEnd = (m_targetRow + 1) * source;
    const quint32 here = share(std::min(end, rowEnd) - begin, source);
    const size_t channels = m_shrunk.size();
    for (size_t i = 0; i < channels; ++i)
        m_current[i] += here * m_shrunk[i];
    ++m_sourceRow;
    if (end >= rowEnd) {
        finishRow();
        if (end > rowEnd) {
            const quint32 next = share(end - rowEnd, source);
            for (size_t i = 0; i < channels; ++i)
                m_current[i] = next * m_shrunk[i];
        }
    }
}

void PictureShrinker::finishRow()
{
    auto *line = reinterpret_cast<QRgb *>(m_result.scanLine(m_targetRow));
    const quint32 *sum = m_current.data();
    constexpr quint32 half = 1u << (kShift + 7);
    for (int x = 0; x < m_to.width(); ++x, sum += 3) {
        line[x] = qRgb(int(std::min<quint32>(255, (sum[0] + half) >> (kShift + 8))),
                       int(std::min<quint32>(255, (sum[1] + half) >> (kShift + 8))),
                       int(std::min<quint32>(255, (sum[2] + half) >> (kShift + 8))));
    }
    std::fill(m_current.begin(), m_current.end(), 0);
    ++m_targetRow;
}

} // namespace glimmerreel
