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

    notifier = new kh::DesktopNotifier(this);
    connect(notifier, &kh::DesktopNotifier::actionInvoked, this, [this](int id, const QString &key) {
        if (id == m_note && key == kh::DesktopNotifier::stopAction().first().key)
            Reset();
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
    alarmisplaying = true;
    firedMinute = minute;
    m_firedWake = wake;
    m_toldSoundless = false;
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
        m_song->setStringList({filename});
        m_walker->start(0);
        return;
    }
    m_walker->start(m_position->currentIndex().row());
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

void AlarmEngine::tellSounding(bool soundless)
{
    if (m_note)
        notifier->withdraw(m_note);
    const QString body = soundless
        ? QStringLiteral("Wake time %1. No sound could be played.").arg(m_firedWake)
        : QStringLiteral("Wake time %1. The alarm is sounding.").arg(m_firedWake);
    m_note = notifier->notify(m_edition.program, m_edition.program, body,
                              kh::DesktopNotifier::stopAction(), true);
    if (!soundless)
        return;
    m_toldSoundless = true;
    emit mustBeSeen();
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
    // Ends the sounding, so neither the next entry nor the alarm tone follows.
    alarmisplaying = false;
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
    emit silenced();
}

} // namespace dawn
