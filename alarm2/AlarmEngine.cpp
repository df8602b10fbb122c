#include "AlarmEngine.h"

#include "common/AttenuationPlayer.h"
#include "common/Clock.h"
#include "common/DesktopNotifier.h"
#include "common/PlaylistWalker.h"
#include "common/SecondTimer.h"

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
    Timer1 = new kh::SecondTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &kh::SecondTimer::tick, this, &AlarmEngine::Timer1Tick);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kSecondMs);
    connect(Timer2, &QTimer::timeout, this, &AlarmEngine::Timer2Tick);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    connect(Timer3, &QTimer::timeout, this, &AlarmEngine::Timer3Tick);

    Player = new kh::PercentPlayer(this);
    Player->setObjectName(QStringLiteral("Player"));
    connect(&Player->engine(), &kh::MediaEngine::soundUnavailable, this, &AlarmEngine::onSoundUnavailable);
    connect(&Player->engine(), &kh::MediaEngine::outputRaised, this, &AlarmEngine::onOutputRaised);

    notifier = new kh::DesktopNotifier(this);
    connect(notifier, &kh::DesktopNotifier::actionInvoked, this, [this](int id, const QString &key) {
        if (id != m_note)
            return;
        if (key == kh::DesktopNotifier::stopAction().first().key)
            Reset();
        else if (key == kh::DesktopNotifier::snoozeKey())
            snooze();
    });
    connect(notifier, &kh::DesktopNotifier::closed, this, [this](int id) {
        if (id == m_note)
            m_note = 0;
    });

    m_song = new QStringListModel(this);
    usePlaylist(new QItemSelectionModel(m_song, this));
    m_walker->setMode(kh::PlaylistWalker::Mode::Once);

    if (m_edition.fades) {
        AlarmFade = true;
        Player->setVolume(0);
    }
}

AlarmEngine::~AlarmEngine() = default;

void AlarmEngine::usePlaylist(QItemSelectionModel *playlist)
{
    delete m_walker;
    m_position = playlist;
    m_walker = new kh::PlaylistWalker(&Player->engine(), playlist, this);
    connect(m_walker, &kh::PlaylistWalker::started, this, &AlarmEngine::onSounded);
}

void AlarmEngine::setSetTime(const STAlarm::SetTime &set)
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

void AlarmEngine::Timer1Tick()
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
    shown = STAlarm::faceAt(reading.at);
    emit clockShown(shown);
}

void AlarmEngine::check(const Reading &reading)
{
    // The watch sees every tick, armed or not, so a jump is always measured
    // from the tick before it.
    const QString wake = wakeText();
    const kh::WakeWatch::Result result = m_watch.check(reading.at, reading.mono, wake);
    if (!Alarm)
        return;
    // The set time recurs every day: a step over several days may pass it
    // more than once, and each time too long ago is told with its date.
    for (const kh::WakeWatch::Passed &miss : result.missed) {
        notifier->notifyMissed(m_edition.program, miss.wakeText, result.noticed, miss.wakeDate);
        emit missed(miss.wakeText, result.noticed, miss.wakeDate);
    }
    if (result.verdict != kh::WakeWatch::Verdict::Ring)
        return;
    const QDateTime minute = STAlarm::faceAt(reading.at).minuteStart;
    // Re-armed inside the minute it fired in (Reset puts back 12:00 AM): not again.
    if (minute == firedMinute)
        return;
    fire(minute, wake);
}

void AlarmEngine::fire(const QDateTime &minute, const QString &wake)
{
    Alarm = false;
    firedMinute = minute;
    m_firedWake = wake;
    m_firedSong = filename;
    m_firedRow = m_edition.playlist ? m_position->currentIndex().row() : 0;
    ring();
}

void AlarmEngine::ring()
{
    endSnooze();
    alarmisplaying = true;
    m_toldSoundless = false;
    m_raised = false;
    // Only the build that fades ever has the fade on.
    if (AlarmFade)
        startFade();
    // An alarm: heard also on a muted or turned-down output.
    Player->engine().setAlarmRole(true);
    startSounding();
    if (!m_toldSoundless)
        tellSounding(Player->engine().isSoundless());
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
    Player->setVolume(0);
    if (!Timer3->isActive())
        Timer3->start(FadeInc);
    emit fadeStarted();
}

void AlarmEngine::onSounded()
{
    Timer2->start();
    emit sounded();
}

void AlarmEngine::onSoundUnavailable()
{
    if (alarmisplaying && !m_toldSoundless)
        tellSounding(true);
}

void AlarmEngine::onOutputRaised()
{
    if (!alarmisplaying || m_raised)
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
        notifier->withdraw(m_note);
    QString body = m_toldSoundless
        ? QStringLiteral("Wake time %1. No sound could be played.").arg(m_firedWake)
        : QStringLiteral("Wake time %1. The alarm is sounding.").arg(m_firedWake);
    if (m_raised)
        body += QStringLiteral(" The sound was turned on for the alarm.");
    m_note = notifier->notify(m_edition.program, m_edition.program, body,
                              kh::DesktopNotifier::alarmActions(), true);
}

void AlarmEngine::Timer2Tick()
{
    double duration = 0;
    // The built-in tone is no song: the band shows a song's progress only.
    if (Player->isAlarmTone() || !Player->currentMediaDuration(&duration))
        return;
    emit songSecond(duration);
}

void AlarmEngine::Timer3Tick()
{
    if (!alarmisplaying || !AlarmFade)
        return;
    if (Player->volume() < kFullVolume)
        Player->setVolume(Player->volume() + 1);
    emit fadeStepped();
}

void AlarmEngine::setFade(bool on)
{
    AlarmFade = on;
    Player->setVolume(on ? 0 : kFullVolume);
    // The fade timer runs exactly while the fade is on and the alarm sounds.
    if (!on)
        Timer3->stop();
    else if (alarmisplaying)
        startFade();
}

void AlarmEngine::Reset()
{
    emit setTimeReset();
    Alarm = true;
    endSnooze();
    stopSounding();
    emit silenced();
}

void AlarmEngine::stopSounding()
{
    // Ends the sounding, so neither the next entry nor the alarm tone follows.
    alarmisplaying = false;
    m_raised = false;
    m_walker->stop();
    Player->close();
    // The output goes back to how the user had it.
    Player->engine().setAlarmRole(false);
    Timer2->stop();
    Timer3->stop();
    if (m_note) {
        notifier->withdraw(m_note);
        m_note = 0;
    }
}

bool AlarmEngine::snooze()
{
    if (!alarmisplaying)
        return false;
    stopSounding();
    m_snooze.start(kh::Clock::now());
    // The notification stays, so the snooze can be called off from it.
    m_note = notifier->notify(m_edition.program, m_edition.program, snoozeText(),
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
        notifier->withdraw(m_note);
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
        notifier->notifyMissed(m_edition.program, text, now, until.date());
        emit missed(text, now, until.date());
        return;
    }
    }
}

} // namespace dawn
