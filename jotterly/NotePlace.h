// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace jotterly {

// Where the note window goes, from the four stored texts (units of 1/1440
// inch) and the screens' free areas in pixels.
class NotePlace
{
public:
    static constexpr int kDefaultLeft = 10;
    static constexpr int kDefaultSize = 300;
    // What the tool window's frame and caption take of its outer size.
    static constexpr int kFrameWidth = 55;
    static constexpr int kFrameHeight = 325;

    // The size that stands in for a stored size that is no size at all: the
    // note as designed, text box and frame.
    static constexpr int kSaneWidth = 3450 + kFrameWidth;
    static constexpr int kSaneHeight = 1965 + kFrameHeight;
    // The least a note can be and still be read and typed in.
    static constexpr int kUsableWidth = 1800 + kFrameWidth;
    static constexpr int kUsableHeight = 900 + kFrameHeight;

    // The outer rectangle in units, always of a usable size and fully on
    // one screen. An empty "Left" is 10 and an empty "Width"/"Height" 300
    // (raised to the usable size); each value that is not a finite number,
    // and a size that is not above zero, falls back on its own: a size to
    // the designed one, "Top" or "Left" to the middle of the first screen.
    // A note partly off its screen is moved onto it, one larger than the
    // screen is cut to it, one on no screen goes to the middle of the
    // first. *fellBack tells whether the stored place was not used as it is.
    static QRect outerUnits(const QString &top, const QString &left, const QString &width,
                            const QString &height, const QList<QRect> &screens,
                            bool *fellBack = nullptr);

    // The text box fills the inside of the frame, and never less than nothing.
    static QSize textBoxUnits(const QSize &outer);

    // A stored value as a number of units; false for anything else.
    static bool number(const QString &text, int *value);
};

} // namespace jotterly
