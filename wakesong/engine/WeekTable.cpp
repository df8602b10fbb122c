// SPDX-License-Identifier: GPL-3.0-or-later
#include "WeekTable.h"

#include "AlarmSettings.h"

#include "common/core/Clock.h"

#include <QTimer>

namespace wakesong {

namespace {
// The day timer never sleeps longer than this, so a clock set forward or a
// machine waking from suspend finds the new day within a minute.
constexpr int kLongestDayWait = 60 * 1000;
} // namespace

WeekTable::WeekTable(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("WeekTable"));
    dayTimer = new QTimer(this);
    dayTimer->setObjectName(QStringLiteral("dayTimer"));
    dayTimer->setSingleShot(true);
    dayTimer->setTimerType(Qt::PreciseTimer);
    connect(dayTimer, &QTimer::timeout, this, [this] {
        if (kh::Clock::date() != m_tickedDate)
            dayTick();
        armDayTimer();
    });
}

void WeekTable::start()
{
    load();
    dayTick();
    armDayTimer();
}

void WeekTable::load()
{
    for (int i = 0; i < 7; ++i)
        m_days[i] = AlarmSettings::readDay(AlarmSettings::dayKeys().at(i));
}

QString WeekTable::dayValue(int weekday) const
{
    return weekday >= 1 && weekday <= 7 ? m_days[weekday - 1] : QString();
}

void WeekTable::dayTick()
{
    m_tickedDate = kh::Clock::date();
    emit todaysValue(dayValue(kh::Clock::weekday(m_tickedDate)));
    for (int day = 1; day <= 7; ++day) {
        const QString value = dayValue(day);
        if (m_toldAny && value == m_told[day - 1])
            continue;
        m_told[day - 1] = value;
        emit dayValueChanged(day, value);
    }
    m_toldAny = true;
}

void WeekTable::armDayTimer()
{
    const QDateTime now = kh::Clock::now();
    const qint64 toMidnight = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0)));
    // A few milliseconds past midnight, so the date has surely turned.
    dayTimer->start(int(qBound<qint64>(50, toMidnight + 5, qint64(kLongestDayWait))));
}

void WeekTable::apply(int weekday, const QString &text)
{
    m_lastApplied = text;
    const QString key = weekday >= 1 && weekday <= 7 ? AlarmSettings::dayKeys().at(weekday - 1) : QString();
    if (!AlarmSettings::storeDay(key, m_lastApplied))
        emit dayNotSaved(weekday);
    load();
    dayTick();
}

} // namespace wakesong
