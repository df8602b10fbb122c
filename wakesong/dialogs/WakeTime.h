// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace wakesong {

// Brings the four typed time fields of the options dialog into the exact
// shape of the clock text ("h:mm:ss AM"), since only an identical text
// ever fires the alarm.
class WakeTime
{
public:
    // True with *text set to the clock-shaped time ("07","5","0","am" ->
    // "7:05:00 AM"); false with *problem saying, for the user, which field
    // cannot be part of a time.
    static bool compose(const QString &hour, const QString &minute, const QString &second,
                        const QString &marker, QString *text, QString *problem);
};

} // namespace wakesong
