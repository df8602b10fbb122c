// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotePlace.h"

#include "common/widgets/Layout.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace jotterly {

namespace {

// Far beyond any desktop, yet safe to turn into pixels.
constexpr double kLargest = 1.0e7;

// A stored size: absent is the old default, anything but a number above
// zero the designed size.
int sizeFrom(const QString &text, int sane)
{
    int value = 0;
    if (text.trimmed().isEmpty())
        return NotePlace::kDefaultSize;
    if (!NotePlace::number(text, &value) || value <= 0)
        return sane;
    return value;
}

// The index of the screen that holds most of `rect`; -1 when none holds any.
int screenHolding(const QRect &rect, const QList<QRect> &screens)
{
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect common = screens.at(i).intersected(rect);
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

bool NotePlace::number(const QString &text, int *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > kLargest)
        return false;
    *value = int(std::lround(v));
    return true;
}

QRect NotePlace::outerUnits(const QString &top, const QString &left, const QString &width,
                            const QString &height, const QList<QRect> &screens, bool *fellBack)
{
    const int w = std::max(sizeFrom(width, kSaneWidth), kUsableWidth);
    const int h = std::max(sizeFrom(height, kSaneHeight), kUsableHeight);
    int x = kDefaultLeft;
    int y = 0;
    const bool leftOk = left.trimmed().isEmpty() || number(left, &x);
    const bool topOk = number(top, &y);
    if (screens.isEmpty()) {
        if (fellBack)
            *fellBack = !leftOk || !topOk;
        return QRect(x, y, w, h);
    }

    QList<QRect> areas; // the screens in units
    for (const QRect &screen : screens)
        areas << QRect(kh::units(screen.left()), kh::units(screen.top()), kh::units(screen.width()), kh::units(screen.height()));
    const QRect first = areas.first();
    // A value that is no place at all takes the middle of the first screen.
    if (!leftOk)
        x = first.left() + (first.width() - std::min(w, first.width())) / 2;
    if (!topOk)
        y = first.top() + (first.height() - std::min(h, first.height())) / 2;

    QRect rect(x, y, w, h);
    int on = screenHolding(rect, areas);
    if (on < 0) {
        on = 0;
        rect.moveTo(first.left() + (first.width() - std::min(w, first.width())) / 2,
                    first.top() + (first.height() - std::min(h, first.height())) / 2);
    }
    // Fully on that one screen: cut to it, then pulled inside its edges.
    const QRect screen = areas.at(on);
    rect.setSize(QSize(std::min(w, screen.width()), std::min(h, screen.height())));
    rect.moveLeft(std::clamp(rect.left(), screen.left(), screen.left() + screen.width() - rect.width()));
    rect.moveTop(std::clamp(rect.top(), screen.top(), screen.top() + screen.height() - rect.height()));

    if (fellBack)
        *fellBack = rect.topLeft() != QPoint(x, y) || !leftOk || !topOk;
    return rect;
}

QSize NotePlace::textBoxUnits(const QSize &outer)
{
    return QSize(std::max(0, outer.width() - kFrameWidth), std::max(0, outer.height() - kFrameHeight));
}

} // namespace jotterly
