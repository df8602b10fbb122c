// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

namespace kh {

// An alarm put off for a while: it rings again a fixed time after the user
// chose "Snooze". It is judged at each tick of the program's clock timer by
// the wall clock (kh::Clock), as wake times are: a clock that jumps past the
// moment (the machine slept) rings it at the next tick when that is at most
// WakeWatch::GraceMSecs late, else it is missed and to be reported like a
// wake time. The moment is kept as a point in real time, so a change of
// daylight saving during the snooze neither shortens nor lengthens it.
// Held in memory only: a program ended during a snooze does not ring.
class Snooze
{
public:
    enum class Verdict { Waiting, Ring, Missed };

    static constexpr qint64 DelayMSecs = 10 * 60 * 1000;

    // Puts the alarm off until DelayMSecs after `now`.
    void start(const QDateTime &now);
    void cancel() { m_until = QDateTime(); }
    bool isActive() const { return m_until.isValid(); }
    // The moment it rings again (local time); invalid while not active.
    QDateTime until() const { return m_until; }

    // One tick at the reading `now`. After Ring or Missed the caller ends
    // the snooze (cancel()), so each is answered once.
    Verdict check(const QDateTime &now) const;

private:
    QDateTime m_until;
};

} // namespace kh
