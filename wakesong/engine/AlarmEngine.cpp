// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmEngine.h"

#include "AlarmSettings.h"
#include "Playlist.h"
#include "WeekTable.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/audio/MediaEngine.h"
#include "common/audio/PlaylistWalker.h"
#include "common/core/Clock.h"
#include "common/core/SecondTimer.h"
#include "common/widgets/DesktopNotifier.h"

#include <QTimer>

namespace wakesong {

namespace {
constexpr int kFadeStepMs = 90;
const QString kAppName = QStringLiteral("Wakesong");
} // namespace

AlarmEngine::AlarmEngine(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("AlarmEngine"));
    m_mono.start();
    m_player = new kh::AttenuationPlayer(this);
    m_player->setObjectName(QStringLiteral("player"));
    m_playlist = new Playlist(this);
    m_walker = new kh::PlaylistWalker(&m_player->engine(), m_playlist->selection(), this);

    clockTimer = new kh::SecondTimer(this);
    clockTimer->setObjectName(QStringLiteral("clockTimer"));
    connect(clockTimer, &kh::SecondTimer::tick, this, &AlarmEngine::clockTick);
    fadeTimer = new QTimer(this);
    fadeTimer->setObjectName(QStringLiteral("fadeTimer"));
    fadeTimer->setInterval(kFadeStepMs);
    connect(fadeTimer, &QTimer::timeout, this, &AlarmEngine::fadeStep);

    connect(&m_player->engine(), &kh::MediaEngine::soundUnavailable, this,
            &AlarmEngine::onSoundUnavailable);
    m_week = new WeekTable(this);
    connect(m_week, &WeekTable::todaysValue, this, &AlarmEngine::setWakeTime);
    connect(m_week, &WeekTable::dayValueChanged, this, &AlarmEngine::dayValueChanged);
    connect(m_week, &WeekTable::dayNotSaved, this, &AlarmEngine::dayNotSaved);

    m_notifier = new kh::DesktopNotifier(this);
    connect(m_notifier, &kh::DesktopNotifier::actionInvoked, this, [this](int id, const QString &key) {
        if (id != m_note)
            return;
        if (key == kh::DesktopNotifier::stopAction().constFirst().key)
            emit stopRequested();
        else if (key == kh::DesktopNotifier::snoozeKey() && m_sounding)
            emit snoozeRequested();
    });
    connect(&m_player->engine(), &kh::MediaEngine::outputRaised, this, &AlarmEngine::onOutputRaised);
}

void AlarmEngine::load(const QString &fadeLevel)
{
    m_week->start();
    m_fadeStart = fadeLevel;
    m_player->setVolume(0);
    m_sounding = false;
}

void AlarmEngine::startClock()
{
    m_watch.reset();
    m_clockRunning = true;
    clockTimer->start();
    clockTick();
}

void AlarmEngine::setWakeTime(const QString &text)
{
    const bool changed = text != m_wakeTime;
    m_wakeTime = text;
    emit wakeTimeChanged(m_wakeTime);
    if (changed && m_clockRunning)
        checkTrigger();
}

void AlarmEngine::setFadeStart(const QString &level)
{
    m_fadeStart = level;
}

void AlarmEngine::clockTick()
{
    // A machine that slept past midnight wakes this timer before any other:
    // take the new day's wake time first, so yesterday's never fires on
    // today's date (the watch judges yesterday by the week table's value).
    const QDate today = kh::Clock::date();
    if (today != m_tickDate) {
        m_tickDate = today;
        m_week->dayTick();
    }
    checkTrigger();
    checkSnooze();
    emit ticked();
}

void AlarmEngine::checkTrigger()
{
    const QDateTime now = kh::Clock::now();
    // Today's wake time is the one the engine holds (just applied, perhaps);
    // a reading that crossed midnight judges the days before by their own.
    const kh::WakeWatch::Result seen = m_watch.check(now, m_mono.elapsed(), [&](const QDate &day) {
        return day == now.date() ? m_wakeTime : m_week->dayValue(kh::Clock::weekday(day));
    });
    const qint64 second = seen.noticed.toSecsSinceEpoch();
    // The clock set back before the last start: that wake time may come again.
    if (second < m_rangAt)
        m_rangAt = -1;
    for (const kh::WakeWatch::Passed &miss : seen.missed) {
        m_notifier->notifyMissed(kAppName, miss.wakeText, seen.noticed, miss.wakeDate);
        emit alarmMissed(miss.wakeText, seen.noticed, miss.wakeDate);
    }
    // The watch answers for every look within the wake second (a wake time
    // that arrives a moment late still rings); start only once.
    if (seen.verdict != kh::WakeWatch::Verdict::Ring || second == m_rangAt)
        return;
    m_rangAt = second;
    startAlarm(seen.wakeText);
}

void AlarmEngine::startAlarm()
{
    startAlarm(m_wakeTime);
}

void AlarmEngine::startAlarm(const QString &wakeText)
{
    // A wake time that comes round during a snooze rings now, instead.
    endSnooze();
    m_sounding = true;
    m_soundless = false;
    m_raised = false;
    m_soundingWake = wakeText;
    emit soundingStarted();
    // Only a stored start level fades; without one the alarm keeps the
    // volume the player already has.
    bool numeric = false;
    const int level = m_fadeStart.toInt(&numeric);
    if (numeric)
        m_player->setVolume(level);
    // An alarm: heard also on a muted or turned-down output. The editor's
    // preview plays through the same player, as an alarm only while one sounds.
    m_player->engine().setAlarmRole(true);
    m_walker->start(0);
    if (numeric && m_player->volume() < 0)
        fadeTimer->start();
    // After the first play: a machine with no audio output says so at once.
    if (m_sounding && !m_note)
        notifySounding();
}

void AlarmEngine::notifySounding()
{
    QString body = QStringLiteral("Alarm set to %1").arg(m_soundingWake);
    if (m_raised)
        body += QStringLiteral("\nThe sound was turned on for the alarm.");
    if (m_soundless)
        body += QStringLiteral("\nNo sound could be played: %1").arg(m_soundReason);
    m_note = m_notifier->notify(kAppName, kAppName, body, kh::DesktopNotifier::alarmActions(), true);
}

void AlarmEngine::renotify()
{
    // Take down the notification that said less, keeping its actions.
    if (m_note) {
        m_notifier->withdraw(m_note);
        m_note = 0;
        notifySounding();
    }
}

void AlarmEngine::onSoundUnavailable(const QString &reason)
{
    if (!m_sounding || m_soundless)
        return;
    m_soundless = true;
    m_soundReason = reason;
    renotify();
    emit soundlessAlarm(reason);
}

void AlarmEngine::onOutputRaised()
{
    if (!m_sounding || m_raised)
        return;
    m_raised = true;
    renotify();
}

void AlarmEngine::fadeStep()
{
    const int volume = m_player->volume();
    if (!m_sounding || volume >= 0) {
        fadeTimer->stop();
        return;
    }
    // A hand-edited start level off the 10-step grid lands on 0, not past it.
    m_player->setVolume(qMin(volume + 10, 0));
    emit volumeChanged(m_player->volume());
    if (m_player->volume() >= 0)
        fadeTimer->stop();
}

void AlarmEngine::stopSounding()
{
    fadeTimer->stop();
    m_walker->stop();
    // The output goes back to how the user had it.
    m_player->engine().setAlarmRole(false);
    m_sounding = false;
    m_soundless = false;
    m_raised = false;
    if (m_note) {
        m_notifier->withdraw(m_note);
        m_note = 0;
    }
}

void AlarmEngine::silence()
{
    endSnooze();
    stopSounding();
    emit soundingStopped();
}

bool AlarmEngine::snooze()
{
    if (!m_sounding)
        return false;
    stopSounding();
    m_snooze.start(kh::Clock::now());
    // The notification stays, so the snooze can be called off from it.
    m_note = m_notifier->notify(kAppName, kAppName, snoozeText(), kh::DesktopNotifier::stopAction(), true);
    emit soundingStopped();
    emit snoozeChanged();
    return true;
}

QString AlarmEngine::snoozeText() const
{
    if (!m_snooze.isActive())
        return QString();
    return QStringLiteral("Snoozed until %1").arg(kh::timeText(m_snooze.until().time()));
}

void AlarmEngine::endSnooze()
{
    if (!m_snooze.isActive())
        return;
    m_snooze.cancel();
    if (m_note) {
        m_notifier->withdraw(m_note);
        m_note = 0;
    }
    emit snoozeChanged();
}

void AlarmEngine::checkSnooze()
{
    if (!m_snooze.isActive())
        return;
    const QDateTime now = kh::Clock::now();
    const QDateTime until = m_snooze.until();
    switch (m_snooze.check(now)) {
    case kh::Snooze::Verdict::Waiting:
        return;
    case kh::Snooze::Verdict::Ring:
        // The same alarm again: the first entry, the stored fade.
        startAlarm(m_soundingWake);
        return;
    case kh::Snooze::Verdict::Missed: {
        // Slept through it: told as a wake time passed too long ago is.
        endSnooze();
        const QString text = kh::timeText(until.time());
        m_notifier->notifyMissed(kAppName, text, now, until.date());
        emit alarmMissed(text, now, until.date());
        return;
    }
    }
}

void AlarmEngine::applyDay(int weekday, const QString &text)
{
    m_week->apply(weekday, text);
}

bool AlarmEngine::applyFade(const QString &level)
{
    setFadeStart(level);
    return AlarmSettings::storeFade(level);
}

} // namespace wakesong
