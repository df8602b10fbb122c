#pragma once

#include <QImage>
#include <QSize>

#include <vector>

namespace glimmerreel {

// Shrinks a picture that arrives row by row, each pixel of the result the
// average of the area it covers (as a smooth scale does), so the picture
// at its decoded size never lies in memory as a whole.
class PictureShrinker
{
public:
    // `to` is at most `from` on both sides.
    PictureShrinker(const QSize &from, const QSize &to);

    // The next row of the picture, from.width() RGB32 pixels.
    void addRow(const QRgb *row);
    // The picture at `to`, Format_RGB32; whole once every row has come.
    const QImage &result() const { return m_result; }

private:
    struct Span
    {
        int first;
        int count;
        int weights; // index of the first weight in m_weights
    };

    void finishRow();

    QSize m_from;
    QSize m_to;
    std::vector<Span> m_spans;
    std::vector<quint32> m_weights; // each target pixel's add up to one
    std::vector<quint64> m_lanes;   // the source row, channels 21 bits apart
    std::vector<quint32> m_shrunk;  // the row shrunk across, 3 channels a pixel
    std::vector<quint32> m_current; // the target row being summed
    int m_sourceRow = 0;
    int m_targetRow = 0;
    QImage m_result;
};

} // namespace glimmerreel
