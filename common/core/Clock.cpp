// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"

namespace kh {

namespace {
// State shared by every Clock call in the process; g_fixed is read only while g_faked is true.
bool g_faked = false;
QDateTime g_fixed;
} // namespace

QDateTime Clock::now()
{
    return g_faked ? g_fixed : QDateTime::currentDateTime();
}

int Clock::weekday()
{
    return weekday(date());
}

// Qt's Monday 1 gives 1 % 7 + 1 = 2, Saturday 6 gives 7, Sunday 7 gives 7 % 7 + 1 = 1.
int Clock::weekday(const QDate &date)
{
    // Qt counts Monday = 1 ... Sunday = 7.
    return date.dayOfWeek() % 7 + 1;
}

void Clock::setNow(const QDateTime &fixed)
{
    g_faked = true;
    g_fixed = fixed;
}

void Clock::advance(qint64 msecs)
{
    // On a real clock this freezes the time at the current moment plus msecs.
    setNow(now().addMSecs(msecs));
}

void Clock::reset()
{
    g_faked = false;
    g_fixed = QDateTime();
}

bool Clock::isFaked()
{
    return g_faked;
}

int Clock::msecsToNextSecond()
{
    // Ranges from 1 to 1000: at exactly .000 the wait is a full second, never zero.
    return 1000 - now().time().msec();
}

QString timeText(const QTime &time)
{
    // Hours 0 and 12 both show as 12, and hour 13 shows as 1.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString timeText()
{
    return timeText(Clock::time());
}

QString shortDateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

} // namespace kh
