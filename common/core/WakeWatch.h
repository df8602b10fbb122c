// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>

namespace kh {

// Decides, tick by tick, whether an alarm rings, was missed, or neither.
// It is fed the wall clock (kh::Clock) and the wake time of each day as the
// programs compare it ("7:30:00 AM"; in minute mode "7:30 AM" or any second
// of it): one text for every day, or a text per calendar date.
//
// Every tick compares the new reading with the previous one in two ways:
// the step of UTC (toMSecsSinceEpoch) and the step of the local wall clock.
//  - A normal tick moves both by the timer interval, with UTC and wall steps
//    equal and the monotonic clock moving by as much.
//  - A daylight-saving change moves UTC by the timer interval but the wall
//    clock by an hour more (forward) or less (back): the UTC offset changed,
//    the monotonic clock did not jump.
//  - Sleep or a clock set by hand moves UTC and the wall clock alike, far
//    more than the monotonic clock moved (which stands still in suspend and
//    ignores settings of the clock): a jump.
// Every wake time the wall clock passes inside one step, on each date the
// step touches (each judged by its own date's wake time), rings when the
// real time since it (the UTC distance) is at most ten minutes, else it is
// reported missed. Several within ten minutes ring as one alarm, named by
// the latest; each one further back is reported on its own. A step longer
// than a week is judged over its last week only, so a clock set forward by
// years reports one week's misses, not thousands.
// A wake time lying in a spring-forward gap is passed by the transition
// tick itself, so it rings at the first second after the gap.
// After the clocks go back, wake times inside the repeated hour stay silent
// until the wall clock is past that hour again: they had their first turn.
// A look within the wake second (minute) itself rings, also the first look.
// Otherwise the first reading only sets the baseline: a program started
// after the wake time rings nothing and reports nothing.
class WakeWatch
{
public:
    enum class Verdict { Nothing, Ring, Missed };
    enum class Step { First, Tick, DaylightSaving, Jump };
    enum class Precision { Second, Minute };

    // One wake time the clock passed (or stands in).
    struct Passed
    {
        QString wakeText;     // the wake time as given
        QDate wakeDate;       // the calendar date it belonged to
        qint64 lateMSecs = 0; // how late it was noticed
    };

    struct Result
    {
        // Ring when an alarm is to start at this reading, else Missed when
        // a wake time was missed, else Nothing.
        Verdict verdict = Verdict::Nothing;
        // The wake time that rings, else the latest one missed.
        QString wakeText;
        QDate wakeDate;
        QDateTime noticed;    // the reading that decided
        qint64 lateMSecs = 0; // how late that wake time was noticed
        // Every wake time missed in this step, oldest first; each is to be
        // told once (a ringing one is never among them).
        QList<Passed> missed;
    };

    // The wake time of a calendar date, as the programs compare it.
    using WakeOf = std::function<QString(const QDate &date)>;

    static constexpr qint64 GraceMSecs = 10 * 60 * 1000;
    // How far back one step is judged.
    static constexpr int LookBackDays = 7;

    explicit WakeWatch(Precision precision = Precision::Second);

    // One tick at the current reading of kh::Clock and the monotonic clock.
    Result check(const QString &wakeText);
    // One tick at a given reading; monotonicMSecs is any steadily rising
    // count (tests drive it together with the clock seam).
    Result check(const QDateTime &now, qint64 monotonicMSecs, const QString &wakeText);
    // The same with a wake time per date (a week of different days).
    Result check(const QDateTime &now, qint64 monotonicMSecs, const WakeOf &wakeOf);

    // Forget the previous reading: the next tick is a baseline again.
    void reset();

    // How the last step was judged (for reports and tests).
    Step lastStep() const { return m_lastStep; }

private:
    bool matches(const QTime &now, const QTime &wake) const;
    bool parse(const QString &wakeText, QTime *wake) const;
    bool inRepeatedHour(qint64 atNaive) const;
    bool ringsWhenLate(qint64 lateMSecs) const;

    Precision m_precision;
    bool m_started = false;
    QDateTime m_prev;
    qint64 m_prevMono = 0;
    Step m_lastStep = Step::First;
    // The wall-clock span (as naive msecs) that the clocks going back repeat.
    qint64 m_repeatFrom = 0;
    qint64 m_repeatTo = -1;
    QElapsedTimer m_mono;
};

// The words of the "Missed alarm" report, for notifications and tips.
QString missedAlarmSummary();
// A wake time of another day than the one it was noticed on names its date.
QString missedAlarmBody(const QString &wakeText, const QDateTime &noticed,
                        const QDate &wakeDate = QDate());

} // namespace kh
