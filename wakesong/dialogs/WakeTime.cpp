// SPDX-License-Identifier: GPL-3.0-or-later
#include "WakeTime.h"

#include "common/core/TypedTime.h"

namespace wakesong {

bool WakeTime::compose(const QString &hour, const QString &minute, const QString &second,
                       const QString &marker, QString *text, QString *problem)
{
    // The lists offer two digits a number: more typed there is a slip.
    const kh::TypedTime typed = kh::TypedTime::read(hour, minute, second, marker, 2);
    // Only the first bad field is reported, checked in the order hour, minute, second, marker.
    QString why;
    if (!typed.hourValid)
        why = QStringLiteral("The hour \"%1\" is not a number from 1 to 12.").arg(hour);
    else if (!typed.minuteValid)
        why = QStringLiteral("The minute \"%1\" is not a number from 00 to 59.").arg(minute);
    else if (!typed.secondValid)
        why = QStringLiteral("The second \"%1\" is not a number from 00 to 59.").arg(second);
    else if (!typed.markerValid)
        why = QStringLiteral("\"%1\" is neither AM nor PM.").arg(marker);
    if (!why.isEmpty()) {
        // Both out-pointers are optional; on failure *text is left untouched.
        if (problem)
            *problem = why;
        return false;
    }
    // The hour is unpadded while minute and second are padded to two digits: hour 7, minute 5 and
    // second 0 give "7:05:00" followed by a space and the marker.
    if (text) {
        *text = QStringLiteral("%1:%2:%3 %4")
                    .arg(typed.hour)
                    .arg(typed.minute, 2, 10, QLatin1Char('0'))
                    .arg(typed.second, 2, 10, QLatin1Char('0'))
                    .arg(typed.marker);
    }
    // Success leaves *problem untouched.
    return true;
}

} // namespace wakesong
