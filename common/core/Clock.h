// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace kh {

// The one place where the programs read the wall clock. Tests set the time
// here instead of waiting for it.
class Clock
{
public:
    static QDateTime now();
    static QDate date() { return now().date(); }
    static QTime time() { return now().time(); }
    // Day of the week with Sunday = 1 ... Saturday = 7.
    static int weekday();
    static int weekday(const QDate &date);

    // Freeze the clock at `fixed` until reset() (or the next setNow).
    static void setNow(const QDateTime &fixed);
    static void advance(qint64 msecs);
    static void reset();
    static bool isFaked();

    // Milliseconds until the next whole second of the (possibly faked) clock.
    static int msecsToNextSecond();
};

// "h:mm:ss AM" whatever the user's locale: 12:00:00 AM at midnight.
QString timeText(const QTime &time);
// The current time as such text.
QString timeText();
// A short, locale-free date for captions: M/d/yyyy.
QString shortDateText(const QDate &date);

} // namespace kh
