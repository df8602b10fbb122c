// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/core/TypedTime.h"

#include <QDateTime>
#include <QString>

namespace dawn {

// The pieces of the clock display and the alarm check that need no window.
namespace AlarmRun {

// What the clock display shows for a time of day.
struct Face
{
    QString timeText;      // the time text read, "h:mm:ss AM"
    qint16 hour = 0;       // 1 to 12
    qint16 minute = 0;     // 0 to 59
    QString marker;        // "AM" or "PM": the tail of timeText
    QDateTime minuteStart; // the shown minute, date included

    QString hourText() const;
    QString minuteText() const;
};

Face faceAt(const QDateTime &now);

// The set time as read from the three lists (a time without a second).
struct SetTime : kh::TypedTime
{
    bool matches(const Face &face) const;
};

// Compared as a time: "07", "5" and "am" stand for 7, 05 and AM.
SetTime parseSetTime(const QString &hour, const QString &minute, const QString &marker);

// "..." and the last 30 characters of the path.
QString shortPath(const QString &filename);

// Growth of the band per second: the window's outer width over the song's
// length; false when the length is not known.
bool bandGrowth(double outerWidthUnits, double durationSeconds, double *growth);

} // namespace AlarmRun

} // namespace dawn
