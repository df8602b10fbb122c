// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmRun.h"

#include "common/core/Clock.h"

namespace dawn::AlarmRun {

namespace {
// shortPath keeps this many characters from the end of the path. A 50-character path becomes "..."
// plus its last 30 characters, 33 in all. A path shorter than 30 is kept whole, still after "...".
constexpr int kShortPathLength = 30;
} // namespace

QString Face::hourText() const
{
    return QString::number(hour);
}

QString Face::minuteText() const
{
    // Pads to two digits: minute 5 reads "05", and minute 45 reads "45".
    return minute < 10 ? QLatin1Char('0') + QString::number(minute) : QString::number(minute);
}

Face faceAt(const QDateTime &now)
{
    const QTime time = now.time();
    Face face;
    face.timeText = kh::timeText(time);
    // Hours 13 to 23 become 1 to 11, and 12 stays 12. For example, 15:07 shows hour 3.
    face.hour = qint16(time.hour() > 12 ? time.hour() - 12 : time.hour());
    // The hour after midnight reads 12, as the hour list and the preset do.
    if (face.hour == 0)
        face.hour = 12;
    face.minute = qint16(time.minute());
    // The marker is the last two characters of the time text, which ends in "AM" or "PM".
    face.marker = face.timeText.right(2);
    // Seconds and milliseconds are dropped, so every tick within one minute gives the same value.
    // For example, 7:30:42 on a day gives 7:30:00 on that day.
    face.minuteStart = QDateTime(now.date(), QTime(time.hour(), time.minute()));
    return face;
}

bool SetTime::matches(const Face &face) const
{
    // An invalid set time never matches, even when its fields happen to equal the face's.
    return valid() && marker == face.marker && hour == face.hour && minute == face.minute;
}

SetTime parseSetTime(const QString &hour, const QString &minute, const QString &marker)
{
    SetTime set;
    // Only the TypedTime part is assigned. The second is left out because the lists hold no
    // seconds.
    static_cast<kh::TypedTime &>(set) = kh::TypedTime::read(hour, minute, std::nullopt, marker);
    return set;
}

QString shortPath(const QString &filename)
{
    return QStringLiteral("...") + filename.right(kShortPathLength);
}

bool bandGrowth(double outerWidthUnits, double durationSeconds, double *growth)
{
    // The negated test rejects zero, negative lengths and NaN. In each of these cases *growth is
    // left untouched.
    if (!(durationSeconds > 0))
        return false;
    *growth = outerWidthUnits / durationSeconds;
    return true;
}

} // namespace dawn::AlarmRun
