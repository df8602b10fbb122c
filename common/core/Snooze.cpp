// SPDX-License-Identifier: GPL-3.0-or-later
#include "Snooze.h"

#include "WakeWatch.h"

namespace kh {

void Snooze::start(const QDateTime &now)
{
    m_until = now.addMSecs(DelayMSecs);
}

Snooze::Verdict Snooze::check(const QDateTime &now) const
{
    if (!isActive())
        return Verdict::Waiting;
    const qint64 late = now.toMSecsSinceEpoch() - m_until.toMSecsSinceEpoch();
    if (late < 0)
        return Verdict::Waiting;
    // The same ten minutes' grace as a wake time the clock passed in a jump.
    return late <= WakeWatch::GraceMSecs ? Verdict::Ring : Verdict::Missed;
}

} // namespace kh
