#include "AlarmRun.h"

#include "common/core/Clock.h"

namespace dawn::AlarmRun {

namespace {
constexpr int kShortPathLength = 30;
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
    face.rHour = qint16(time.hour() > 12 ? time.hour() - 12 : time.hour());
    // The hour after midnight reads 12, as the hour list and the preset do.
    if (face.rHour == 0)
        face.rHour = 12;
    face.rMin = qint16(time.minute());
    face.rMOp = face.rTime.right(2);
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
    static_cast<kh::TypedTime &>(set) = kh::TypedTime::read(hour, minute, std::nullopt, marker);
    return set;
}

QString shortPath(const QString &filename)
{
    return QStringLiteral("...") + filename.right(kShortPathLength);
}

bool bandGrowth(double outerWidthUnits, double durationSeconds, double *growth)
{
    if (!(durationSeconds > 0))
        return false;
    *growth = outerWidthUnits / durationSeconds;
    return true;
}

} // namespace dawn::AlarmRun
