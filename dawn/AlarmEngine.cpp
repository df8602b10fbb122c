// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmEngine.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/audio/PlaylistWalker.h"
#include "common/core/Clock.h"
#include "common/core/SecondTimer.h"
#include "common/widgets/DesktopNotifier.h"

#include <QItemSelectionModel>
#include <QStringListModel>
#include <QTimer>

namespace dawn {

namespace {
constexpr int kFullVolume = 100;
constexpr int kSecondMs = 1000;

// A moment in the wake time's own shape, "7:40 AM": these clocks show no seconds.
QString minuteText(const QTime &time)
{
    const QString clock = kh::timeText(time);
    return clock.left(clock.size() - 6) + clock.right(3);
}
} // namespace

AlarmEngine::AlarmEngine(const Edition &edition, QObject *parent)
    : QObject(parent)
    , m_edition(edition)
{
    m_mono.start();
    m_clockTimer = new kh::SecondTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("clockTimer"));
    connect(m_clockTimer, &kh::SecondTimer::tick, this, &AlarmEngine::clockTimerTick);
    m_bandTimer = new QTimer(this);
    m_bandTimer->setObjectName(QStringLiteral("bandTimer"));
    m_bandTimer->setInterval(kSecondMs);
    connect(m_bandTimer, &QTimer::timeout, this, &AlarmEngine::bandTimerTick);
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setObjectName(QStringLiteral("fadeTimer"));
    connect(m_fadeTimer, &QTimer::timeout, this, &AlarmEngine::fadeTimerTick);

    m_player = new kh::PercentPlayer(this);
    m_player->setObjectName(QStringLiteral("Player"));
    connect(&m_player->engine(), &kh::MediaEngine::soundUnavailable, this, &AlarmEngine::onSoundUnavailable);
    connect(&m_player->engine(), &kh::MediaEngine::outputRaised, this, &AlarmEngine::onOutputRaised);

    m_notifier = new kh::DesktopNotifier(this);
    connect(m_notifier, &kh::DesktopNotifier::actionInvoked, this, [this](int id, const QString &key) {
        if (id != m_note)
            return;
        if (key == kh::DesktopNotifier::stopAction().first().key)
            reset();
        else if (key == kh::DesktopNotifier::snoozeKey())
            snooze();
    });
    connect(m_notifier, &kh::DesktopNotifier::closed, this, [this](int id) {
        if (id == m_note)
            m_note = 0;
    });

    m_song = new QStringListModel(this);
    usePlaylist(new QItemSelectionModel(m_song, this));
    m_walker->setMode(kh::PlaylistWalker::Mode::Once);

    if (m_edition.fades) {
        m_fades = true;
        m_player->setVolume(0);
    }
}

AlarmEngine::~AlarmEngine() = default;

void AlarmEngine::usePlaylist(QItemSelectionModel *playlist)
{
    delete m_walker;
    m_position = playlist;
    m_walker = new kh::PlaylistWalker(&m_player->engine(), playlist, this);
    connect(m_walker, &kh::PlaylistWalker::started, this, &AlarmEngine::onSounded);
}

void AlarmEngine::setSetTime(const AlarmRun::SetTime &set)
{
    m_set = set;
}

QString AlarmEngine::wakeText() const
{
    if (!m_set.valid())
        return QString();
    return QStringLiteral("%1:%2 %3")
        .arg(m_set.hour)
        .arg(m_set.minute, 2, 10, QLatin1Char('0'))
        .arg(m_set.marker);
}

void AlarmEngine::clockTimerTick()
{
    const Reading now{kh::Clock::now(), m_mono.elapsed()};
    if (m_edition.checksBeforeRefresh) {
        if (m_last.at.isValid())
            check(m_last);
        refresh(now);
    } else {
        refresh(now);
        check(now);
    }
    checkSnooze(now.at);
    m_last = now;
}

void AlarmEngine::refresh(const Reading &reading)
{
    m_shown = AlarmRun::faceAt(reading.at);
    emit clockShown(m_shown);
}

void AlarmEngine::check(const Reading &reading)
{
    // The watch sees every tick, armed or not, so a jump is always measured
    // from the tick before it.
    const QString wake = wakeText();
    const kh::WakeWatch::Result result = m_watch.check(reading.at, reading.mono, wake);
    if (!m_armed)
        return;
    // The set time recurs every day: a step over several days may pass it
    // more than once, and each time too long ago is told with its date.
    for (const kh::WakeWatch::Passed &miss : result.missed) {
        m_notifier->notifyMissed(m_edition.program, miss.wakeText, result.noticed, miss.wakeDate);
        emit missed(miss.wakeText, result.noticed, miss.wakeDate);
    }
    if (result.verdict != kh::WakeWatch::Verdict::Ring)
        return;
    const QDateTime minute = AlarmRun::faceAt(reading.at).minuteStart;
    // Re-armed inside the minute it fired in (Reset puts back 12:00 AM): not again.
    if (minute == m_firedMinute)
        return;
    fire(minute, wake);
}

void AlarmEngine::fire(const QDateTime &minute, const QString &wake)
{
    m_armed = false;
    m_firedMinute = minute;
    m_firedWake = wake;
    m_firedSong = m_songFile;
    m_firedRow = m_edition.playlist ? m_position->currentIndex().row() : 0;
    ring();
}

void AlarmEngine::ring()
{
    endSnooze();
    m_sounding = true;
    m_toldSoundless = false;
    m_raised = false;
    // Only the build that fades ever has the fade on.
    if (m_fades)
        startFade();
    // An alarm: heard also on a muted or turned-down output.
    m_player->engine().setAlarmRole(true);
    startSounding();
    if (!m_toldSoundless)
        tellSounding(m_player->engine().isSoundless());
}

void AlarmEngine::startSounding()
{
    if (!m_edition.playlist) {
        m_song->setStringList({m_firedSong});
        m_walker->start(0);
        return;
    }
    m_walker->start(m_firedRow);
}

void AlarmEngine::startFade()
{
    m_player->setVolume(0);
    if (!m_fadeTimer->isActive())
        m_fadeTimer->start(m_fadeStep);
    emit fadeStarted();
}

void AlarmEngine::onSounded()
{
    m_bandTimer->start();
    emit sounded();
}

void AlarmEngine::onSoundUnavailable()
{
    if (m_sounding && !m_toldSoundless)
        tellSounding(true);
}

void AlarmEngine::onOutputRaised()
{
    if (!m_sounding || m_raised)
        return;
    m_raised = true;
    if (m_note)
        notifySounding();
}

void AlarmEngine::tellSounding(bool soundless)
{
    if (soundless)
        m_toldSoundless = true;
    notifySounding();
    if (soundless)
        emit mustBeSeen();
}

void AlarmEngine::notifySounding()
{
    // A notification that said less is replaced, with the same actions.
    if (m_note)
        m_notifier->withdraw(m_note);
    QString body = m_toldSoundless
        ? QStringLiteral("Wake time %1. No sound could be played.").arg(m_firedWake)
        : QStringLiteral("Wake time %1. The alarm is sounding.").arg(m_firedWake);
    if (m_raised)
        body += QStringLiteral(" The sound was turned on for the alarm.");
    m_note = m_notifier->notify(m_edition.program, m_edition.program, body,
                              kh::DesktopNotifier::alarmActions(), true);
}

void AlarmEngine::bandTimerTick()
{
    double duration = 0;
    // The built-in tone is no song: the band shows a song's progress only.
    if (m_player->isAlarmTone() || !m_player->currentMediaDuration(&duration))
        return;
    emit songSecond(duration);
}

void AlarmEngine::fadeTimerTick()
{
    if (!m_sounding || !m_fades)
        return;
    if (m_player->volume() < kFullVolume)
        m_player->setVolume(m_player->volume() + 1);
    emit fadeStepped();
}

void AlarmEngine::setFade(bool on)
{
    m_fades = on;
    m_player->setVolume(on ? 0 : kFullVolume);
    // The fade timer runs exactly while the fade is on and the alarm sounds.
    if (!on)
        m_fadeTimer->stop();
    else if (m_sounding)
        startFade();
}

void AlarmEngine::reset()
{
    emit setTimeReset();
    m_armed = true;
    endSnooze();
    stopSounding();
    emit silenced();
}

void AlarmEngine::stopSounding()
{
    // Ends the sounding, so neither the next entry nor the alarm tone follows.
    m_sounding = false;
    m_raised = false;
    m_walker->stop();
    m_player->close();
    // The output goes back to how the user had it.
    m_player->engine().setAlarmRole(false);
    m_bandTimer->stop();
    m_fadeTimer->stop();
    if (m_note) {
        m_notifier->withdraw(m_note);
        m_note = 0;
    }
}

bool AlarmEngine::snooze()
{
    if (!m_sounding)
        return false;
    stopSounding();
    m_snooze.start(kh::Clock::now());
    // The notification stays, so the snooze can be called off from it.
    m_note = m_notifier->notify(m_edition.program, m_edition.program, snoozeText(),
                              kh::DesktopNotifier::stopAction(), true);
    emit silenced();
    emit snoozeChanged();
    return true;
}

QString AlarmEngine::snoozeText() const
{
    if (!m_snooze.isActive())
        return QString();
    return QStringLiteral("Snoozed until %1").arg(minuteText(m_snooze.until().time()));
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

void AlarmEngine::checkSnooze(const QDateTime &now)
{
    const QDateTime until = m_snooze.until();
    switch (m_snooze.check(now)) {
    case kh::Snooze::Verdict::Waiting:
        return;
    case kh::Snooze::Verdict::Ring:
        ring();
        return;
    case kh::Snooze::Verdict::Missed: {
        // Slept through it: told as a wake time passed too long ago is.
        endSnooze();
        const QString text = minuteText(until.time());
        m_notifier->notifyMissed(m_edition.program, text, now, until.date());
        emit missed(text, now, until.date());
        return;
    }
    }
}

} // namespace dawn
