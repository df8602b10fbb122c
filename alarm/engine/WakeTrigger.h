#pragma once

#include <QDateTime>
#include <QString>

class QTime;

namespace wakesong {

// Decides when today's wake time starts the alarm. It fires once per wake
// time: when the clock reaches it, or up to ten minutes afterwards when the
// second itself was never looked at (the program stalled or the machine
// slept). Wake times that passed before the program started never fire.
class WakeTrigger
{
public:
    static constexpr int kLateLimitSecs = 10 * 60;

    // Wake times before `since` (to the second) will not fire.
    void start(const QDateTime &since);
    // Looks at the clock `now` with today's `wakeup`; true when the alarm is
    // to start. Call it every second and again whenever `wakeup` changes:
    // a changed value is also tried against the second looked at last, so
    // a wake time that arrives a moment late still fires.
    bool check(const QString &wakeup, const QDateTime &now);

    // The time of a text in the exact clock shape ("6:30:00 AM"); false for
    // anything else ("06:30:00 AM", "0", "").
    static bool parse(const QString &text, QTime *time);

private:
    QDateTime m_from;      // lower end (exclusive) of the last look
    QDateTime m_upTo;      // last second looked at
    QDateTime m_lastFired; // wake time that fired last
    QString m_value;       // `wakeup` at the last look
};

} // namespace wakesong
