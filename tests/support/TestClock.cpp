// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestClock.h"

#include "common/core/Clock.h"

namespace khtest {

QDateTime at(const QDate &day, int h, int m, int s, int ms)
{
    return QDateTime(day, QTime(h, m, s, ms));
}

RunningClock::RunningClock(const QDateTime &start, int stepMsecs)
{
    // The clock is set before the timer starts, and each timeout adds stepMsecs to the faked time.
    kh::Clock::setNow(start);
    connect(&m_timer, &QTimer::timeout, this, [stepMsecs] { kh::Clock::advance(stepMsecs); });
    m_timer.start(stepMsecs);
}

RunningClock::~RunningClock()
{
    // The clock goes back to the wall.
    kh::Clock::reset();
}

} // namespace khtest
