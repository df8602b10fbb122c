/*
 * Turns a note's saved top, left, width and height, kept as text in design units, into a rectangle
 * to show it at. Unreadable or negative sizes become kDefaultSize, and sizes are cut to the
 * desktop. A missing, unreadable or hidden place is replaced by one centred on the first screen.
 * textBoxUnits takes the frame off an outer size.
 */
#include "NotePlace.h"

#include "common/Layout.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace jotterly {

namespace {

// Far beyond any desktop, yet safe to turn into pixels.
constexpr double kLargest = 1.0e7;

// Enough of the note to grab and see it.
constexpr int kVisiblePixels = 16;

// rect is in pixels. It must share at least 16 by 16 pixels with one screen, or its whole width or
// height where that is smaller.
bool visibleOnSome(const QRect &rect, const QList<QRect> &screens)
{
    const int needWidth = std::min(rect.width(), kVisiblePixels);
    const int needHeight = std::min(rect.height(), kVisiblePixels);
    for (const QRect &screen : screens) {
        const QRect common = screen.intersected(rect);
        if (!common.isEmpty() && common.width() >= needWidth && common.height() >= needHeight)
            return true;
    }
    return false;
}

} // namespace

bool NotePlace::number(const QString &text, int *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // "12.6" gives 13; on failure *value is left as the caller set it.
    if (!ok || !std::isfinite(v) || std::fabs(v) > kLargest)
        return false;
    *value = int(std::lround(v));
    return true;
}

QRect NotePlace::outerUnits(const QString &top, const QString &left, const QString &width,
                            const QString &height, const QList<QRect> &screens, bool *fellBack)
{
    int w = kDefaultSize;
    int h = kDefaultSize;
    if (!number(height, &h) || h < 0)
        h = kDefaultSize;
    if (!number(width, &w) || w < 0)
        w = kDefaultSize;
    // A window larger than the whole desktop cannot be drawn; cut it down.
    if (!screens.isEmpty()) {
        QRect desktop;
        for (const QRect &screen : screens)
            desktop |= screen;
        w = std::min(w, kh::units(desktop.width()));
        h = std::min(h, kh::units(desktop.height()));
    }

    int x = kDefaultLeft;
    int y = 0;
    // Top is required. An empty left keeps kDefaultLeft, but a left that is present and unreadable
    // sends the note to the fallback.
    bool placed = number(top, &y) && (left.isEmpty() || number(left, &x));
    QRect rect(x, y, w, h);
    if (placed && !screens.isEmpty())
        placed = visibleOnSome(kh::rectUnits(x, y, w, h), screens);

    if (fellBack)
        *fellBack = !placed;
    if (placed || screens.isEmpty())
        return rect;

    // Centres in pixels on the first screen, then converts back to units; a note larger than that
    // screen is put at its top-left corner.
    const QRect first = screens.first();
    const QRect size = kh::rectUnits(0, 0, w, h);
    const int px = first.left() + std::max(0, (first.width() - size.width()) / 2);
    const int py = first.top() + std::max(0, (first.height() - size.height()) / 2);
    rect.moveTo(kh::units(px), kh::units(py));
    return rect;
}

QSize NotePlace::textBoxUnits(const QSize &outer)
{
    return QSize(std::max(0, outer.width() - kFrameWidth), std::max(0, outer.height() - kFrameHeight));
}

} // namespace jotterly
