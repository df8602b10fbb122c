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

    // The outer rectangle in units. An empty "Left" is 10, an empty or
    // unusable "Width"/"Height" is 300, one larger than all screens together
    // is cut to their size. A place that is not a number, or
    // that would leave the note on no screen, becomes the middle of the
    // first screen. *fellBack tells whether that happened.
    static QRect outerUnits(const QString &top, const QString &left, const QString &width,
                            const QString &height, const QList<QRect> &screens,
                            bool *fellBack = nullptr);

    // The text box fills the inside of the frame, and never less than nothing.
    static QSize textBoxUnits(const QSize &outer);

    // A stored value as a number of units; false for anything else.
    static bool number(const QString &text, int *value);
};

} // namespace jotterly
