#include "AlarmEngine.h"

#include "common/AttenuationPlayer.h"
#include "common/Clock.h"
#include "common/PlaylistWalker.h"
#include "common/SecondTimer.h"

#include <QTimer>

namespace wakesong {

namespace {
constexpr int kFadeStepMs = 90;
} // namespace

AlarmEngine::AlarmEngine(QItemSelectionModel *playlist, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("AlarmEngine"));
    MediaPlayer1 = new kh::AttenuationPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    m_run = new kh::PlaylistWalker(&MediaPlayer1->engine(), playlist, this);

    Timer1 = new kh::SecondTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &kh::SecondTimer::tick, this, &AlarmEngine::clockTick);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(kFadeStepMs);
    connect(Timer3, &QTimer::timeout, this, &AlarmEngine::fadeStep);
}

void AlarmEngine::load(const QString &fadein)
{
    Fadein = fadein;
    MediaPlayer1->setVolume(0);
    Oktoplay = false;
}

void AlarmEngine::startClock()
{
    m_trigger.start(kh::Clock::now());
    m_clockRunning = true;
    Timer1->start();
    clockTick();
}

void AlarmEngine::setWakeup(const QString &text)
{
    const bool changed = text != wakeup;
    wakeup = text;
    emit wakeupChanged(wakeup);
    if (changed && m_clockRunning)
        checkTrigger();
}

void AlarmEngine::clockTick()
{
    // A machine that slept past midnight wakes this timer before any other:
    // take the new day's wake time first, so yesterday's never fires on
    // today's date.
    const QDate today = kh::Clock::date();
    if (today != m_tickDate) {
        m_tickDate = today;
        emit dayChanged();
    }
    checkTrigger();
    emit ticked();
}

void AlarmEngine::checkTrigger()
{
    if (m_trigger.check(wakeup, kh::Clock::now()))
        startAlarm();
}

void AlarmEngine::startAlarm()
{
    Oktoplay = true;
    emit soundingStarted();
    // Only a stored start level fades; without one the alarm keeps the
    // volume the player already has.
    bool numeric = false;
    const int level = Fadein.toInt(&numeric);
    if (numeric)
        MediaPlayer1->setVolume(level);
    m_run->start(0);
    if (numeric && MediaPlayer1->volume() < 0)
        Timer3->start();
}

void AlarmEngine::fadeStep()
{
    const int volume = MediaPlayer1->volume();
    if (!Oktoplay || volume >= 0) {
        Timer3->stop();
        return;
    }
    // A hand-edited start level off the 10-step grid lands on 0, not past it.
    MediaPlayer1->setVolume(qMin(volume + 10, 0));
    emit volumeChanged(MediaPlayer1->volume());
    if (MediaPlayer1->volume() >= 0)
        Timer3->stop();
}

void AlarmEngine::silence()
{
    Timer3->stop();
    m_run->stop();
    Oktoplay = false;
    emit soundingStopped();
}

} // namespace wakesong
