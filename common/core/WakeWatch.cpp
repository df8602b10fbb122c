// SPDX-License-Identifier: GPL-3.0-or-later
#include "WakeWatch.h"

#include "Clock.h"
#include "TypedTime.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QtGlobal>

namespace kh {

namespace {

// A step of UTC this much off the monotonic step is a jump, not a late tick.
constexpr qint64 JumpMSecs = 2000;

// The wall-clock reading as a count on a line without gaps or repeats.
qint64 naive(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

qint64 naive(const QDateTime &local)
{
    return naive(local.date(), local.time());
}

} // namespace

WakeWatch::WakeWatch(Precision precision)
    : m_precision(precision)
{
    m_mono.start();
}

WakeWatch::Result WakeWatch::check(const QString &wakeText)
{
    return check(Clock::now(), m_mono.elapsed(), wakeText);
}

WakeWatch::Result WakeWatch::check(const QDateTime &now, qint64 monotonicMSecs,
                                   const QString &wakeText)
{
    return check(now, monotonicMSecs, [&wakeText](const QDate &) { return wakeText; });
}

void WakeWatch::reset()
{
    m_started = false;
    m_repeatTo = -1;
    m_lastStep = Step::First;
}

bool WakeWatch::parse(const QString &wakeText, QTime *wake) const
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,2}):(\\d\\d)(?::(\\d\\d))? (AM|PM)$"));
    const auto m = shape.match(wakeText);
    if (!m.hasMatch())
        return false;
    const std::optional<QString> second =
        m.captured(3).isEmpty() ? std::nullopt : std::optional<QString>(m.captured(3));
    const TypedTime typed = TypedTime::read(m.captured(1), m.captured(2), second, m.captured(4));
    if (!typed.valid())
        return false;
    *wake = typed.time();
    // The programs compare texts character for character: a wake time
    // written otherwise than the clock writes it ("07:30:00 AM") never rings.
    if (m_precision == Precision::Second)
        return timeText(*wake) == wakeText;
    *wake = QTime(wake->hour(), wake->minute());
    const QString clock = timeText(*wake);
    return m.captured(3).isEmpty() ? clock.left(clock.size() - 6) + clock.right(3) == wakeText
                                   : clock == wakeText;
}

bool WakeWatch::matches(const QTime &now, const QTime &wake) const
{
    if (m_precision == Precision::Minute)
        return now.hour() == wake.hour() && now.minute() == wake.minute();
    return now.hour() == wake.hour() && now.minute() == wake.minute()
           && now.second() == wake.second();
}

bool WakeWatch::inRepeatedHour(qint64 atNaive) const
{
    return m_repeatTo >= 0 && atNaive >= m_repeatFrom - 999 && atNaive <= m_repeatTo;
}

bool WakeWatch::ringsWhenLate(qint64 lateMSecs) const
{
    // A wake time names a whole second: ten minutes late still counts until
    // that second has passed ten minutes on (6:40:00.5 for 6:30:00).
    if (m_precision == Precision::Second)
        return lateMSecs < GraceMSecs + 1000;
    return lateMSecs <= GraceMSecs;
}

WakeWatch::Result WakeWatch::check(const QDateTime &now, qint64 monotonicMSecs,
                                   const WakeOf &wakeOf)
{
    const QDate today = now.date();
    const QString todays = wakeOf(today);
    Result result;
    result.wakeText = todays;
    result.wakeDate = today;
    result.noticed = now;

    const QDateTime prev = m_prev;
    const qint64 prevMono = m_prevMono;
    const bool first = !m_started;
    m_prev = now;
    m_prevMono = monotonicMSecs;
    m_started = true;

    const qint64 nowUtc = now.toMSecsSinceEpoch();
    const qint64 nowNaive = naive(now);
    if (first) {
        m_lastStep = Step::First;
    } else {
        const qint64 utcStep = nowUtc - prev.toMSecsSinceEpoch();
        const qint64 wallStep = nowNaive - naive(prev);
        if (qAbs(utcStep - (monotonicMSecs - prevMono)) > JumpMSecs)
            m_lastStep = Step::Jump;
        else if (wallStep != utcStep)
            m_lastStep = Step::DaylightSaving;
        else
            m_lastStep = Step::Tick;
        if (wallStep < utcStep) {
            // The clocks went back within this step (maybe in a jump): wall
            // times from the change on come round a second time. Those the
            // wall clock had reached before the step had their turn.
            const QTimeZone zone = QTimeZone::systemTimeZone();
            const auto change = zone.previousTransition(now.addMSecs(1));
            const qint64 sinceChange = change.atUtc.isValid()
                ? qBound(0LL, nowUtc - change.atUtc.toMSecsSinceEpoch(), utcStep)
                : 0;
            m_repeatFrom = nowNaive - sinceChange;
            // The whole second of the last reading had its turn: a tick
            // later in that second after the change must not ring it again.
            const qint64 reached = naive(prev) - naive(prev) % 1000 + 999;
            m_repeatTo = qMin(m_repeatFrom + (utcStep - wallStep), reached);
        }
    }
    if (nowNaive > m_repeatTo)
        m_repeatTo = -1;

    QList<Passed> ringing;
    QTime todaysWake;
    const bool todaysValid = parse(todays, &todaysWake);
    // The clock stands in today's wake second (minute): it rings on every look.
    const bool inWakeSecond = todaysValid && !inRepeatedHour(naive(today, todaysWake))
                              && matches(now.time(), todaysWake);

    if (!first) {
        // Each date the step touched, with that date's own wake time: the
        // day before midnight keeps its wake time, the new day has its own.
        const qint64 prevNaive = naive(prev);
        const qint64 prevUtc = prev.toMSecsSinceEpoch();
        const QDate from = qMax(prev.date(), today.addDays(1 - LookBackDays));
        for (QDate day = from; day.isValid() && day <= today; day = day.addDays(1)) {
            if (day == today && inWakeSecond)
                continue;
            const QString text = day == today ? todays : wakeOf(day);
            QTime wake = todaysWake;
            if (day == today ? !todaysValid : !parse(text, &wake))
                continue;
            const qint64 at = naive(day, wake);
            if (at <= prevNaive || at > nowNaive || inRepeatedHour(at))
                continue;
            // Real time since the wake moment, kept within the step: a wake
            // time in a spring-forward gap has no moment of its own.
            const QDateTime moment(day, wake, Qt::LocalTime);
            const qint64 wakeUtc =
                moment.isValid() ? qBound(prevUtc, moment.toMSecsSinceEpoch(), nowUtc) : nowUtc;
            const Passed passed{text, day, nowUtc - wakeUtc};
            if (ringsWhenLate(passed.lateMSecs))
                ringing.append(passed);
            else
                result.missed.append(passed);
        }
    }
    if (inWakeSecond)
        ringing.append(Passed{todays, today, 0});

    // Several in reach ring as one alarm: the latest names it.
    const Passed *decided = !ringing.isEmpty() ? &ringing.constLast()
                            : !result.missed.isEmpty() ? &result.missed.constLast()
                                                       : nullptr;
    if (!decided)
        return result;
    result.verdict = ringing.isEmpty() ? Verdict::Missed : Verdict::Ring;
    result.wakeText = decided->wakeText;
    result.wakeDate = decided->wakeDate;
    result.lateMSecs = decided->lateMSecs;
    return result;
}

QString missedAlarmSummary()
{
    return QStringLiteral("Missed alarm");
}

QString missedAlarmBody(const QString &wakeText, const QDateTime &noticed, const QDate &wakeDate)
{
    const QString wake = wakeDate.isValid() && wakeDate != noticed.date()
        ? QStringLiteral("%1 on %2").arg(wakeText, shortDateText(wakeDate))
        : wakeText;
    return QStringLiteral("The alarm set for %1 did not ring. Noticed at %2 on %3.")
        .arg(wake, timeText(noticed.time()), shortDateText(noticed.date()));
}

} // namespace kh
