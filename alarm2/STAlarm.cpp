/*
 * Converts a clock time into the twelve-hour display face and parses the three set-time texts into
 * a SetTime. A SetTime matches a face only when all of its fields are valid and equal to the
 * face's fields. The file also shortens file paths for display and works out how far the progress
 * band grows per second.
 */
#include "STAlarm.h"

#include "common/Clock.h"

namespace dawn::STAlarm {

namespace {
constexpr int kShortPathLength = 30;

// Digits only, so "7:" or "-1" are not quietly taken for a number.
bool readNumber(const QString &text, int low, int high, int *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return false;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *value = t.toInt();
    return *value >= low && *value <= high;
}
} // namespace

QString Face::hourText() const
{
    return QString::number(rHour);
}

QString Face::minuteText() const
{
    return rMin < 10 ? QLatin1Char('0') + QString::number(rMin) : QString::number(rMin);
}

Face faceAt(const QDateTime &now)
{
    const QTime time = now.time();
    Face face;
    face.rTime = kh::timeText(time);
    // Example: hour 13 becomes 1, and hour 0 stays 0 until the next step makes it 12.
    face.rHour = qint16(time.hour() > 12 ? time.hour() - 12 : time.hour());
    // The hour after midnight reads 12, as the hour list and the preset do.
    if (face.rHour == 0)
        face.rHour = 12;
    face.rMin = qint16(time.minute());
    // The marker is the last two characters of kh::timeText, and matches compares it with the
    // upper-cased set marker.
    face.rMOp = face.rTime.right(2);
    // Seconds are dropped, so every tick within one minute gives the same minuteStart.
    face.minuteStart = QDateTime(now.date(), QTime(time.hour(), time.minute()));
    return face;
}

bool SetTime::matches(const Face &face) const
{
    return valid() && marker == face.rMOp && hour == face.rHour && minute == face.rMin;
}

SetTime parseSetTime(const QString &hour, const QString &minute, const QString &marker)
{
    SetTime set;
    set.hourValid = readNumber(hour, 1, 12, &set.hour);
    set.minuteValid = readNumber(minute, 0, 59, &set.minute);
    set.marker = marker.trimmed().toUpper();
    set.markerValid = set.marker == QLatin1String("AM") || set.marker == QLatin1String("PM");
    return set;
}

QString shortPath(const QString &filename)
{
    // Keeps the last 30 characters behind "...", even when the path is shorter than that.
    return QStringLiteral("...") + filename.right(kShortPathLength);
}

bool bandGrowth(double outerWidthUnits, double durationSeconds, double *growth)
{
    // The negated test also rejects NaN, as well as zero and negative lengths.
    if (!(durationSeconds > 0))
        return false;
    *growth = outerWidthUnits / durationSeconds;
    return true;
}

} // namespace dawn::STAlarm
