/*
 * Decides, one clock reading at a time, whether the wake text fires the alarm. check() keeps the
 * span of seconds already looked at, from m_from (exclusive) to m_upTo. A wake time fires when it
 * falls in the newly covered span, within the late limit, and differs from the last one fired.
 */
#include "WakeTrigger.h"

#include "common/Clock.h"

#include <QRegularExpression>
#include <QTime>

namespace wakesong {

namespace {
QDateTime wholeSecond(const QDateTime &t)
{
    QDateTime s = t;
    s.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return s;
}
} // namespace

void WakeTrigger::start(const QDateTime &since)
{
    // Backing off one second lets a wake time equal to `since` still fire on the first check.
    m_upTo = wholeSecond(since).addSecs(-1);
    m_from = m_upTo;
    m_lastFired = QDateTime();
}

bool WakeTrigger::check(const QString &wakeup, const QDateTime &now)
{
    const QDateTime second = wholeSecond(now);
    if (!m_upTo.isValid() || second < m_upTo) {
        // Clock set back (or never started): look afresh from here.
        start(second);
        m_value = wakeup;
    }
    // A changed wake text is also tried against the previous span, so a value stored just after
    // its second was checked still fires.
    const QDateTime lower = wakeup == m_value ? m_upTo : m_from;
    if (second > m_upTo) {
        m_from = m_upTo;
        m_upTo = second;
    }
    m_value = wakeup;

    QTime time;
    if (!parse(wakeup, &time))
        return false;
    const QDateTime wake(second.date(), time);
    if (wake <= lower || wake > second || wake.secsTo(second) > kLateLimitSecs || wake == m_lastFired)
        return false;
    m_lastFired = wake;
    return true;
}

bool WakeTrigger::parse(const QString &text, QTime *time)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2}):(\\d\\d):(\\d\\d) (AM|PM)$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return false;
    const int hour12 = m.captured(1).toInt();
    if (hour12 < 1 || hour12 > 12)
        return false;
    // 12 AM gives hour 0 and 12 PM gives 12, since 12 % 12 is 0.
    const int hour = hour12 % 12 + (m.captured(4) == QLatin1String("PM") ? 12 : 0);
    const QTime t(hour, m.captured(2).toInt(), m.captured(3).toInt());
    // Only the exact clock text counts: "06:30:00 AM" is not "6:30:00 AM".
    if (!t.isValid() || kh::timeText(t) != text)
        return false;
    *time = t;
    return true;
}

} // namespace wakesong
