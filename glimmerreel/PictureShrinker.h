// SPDX-License-Identifier: GPL-3.0-or-later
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
    std::vector<float> m_weights;  // a target pixel's add up to one
    std::vector<quint32> m_down;   // the target row summed down, each byte of the source's width
    int m_sourceRow = 0;
    int m_targetRow = 0;
    QImage m_result;
};

} // namespace glimmerreel
