// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AlarmRun.h"
#include "Edition.h"

#include "common/core/Snooze.h"
#include "common/core/WakeWatch.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QItemSelectionModel;
class QStringListModel;
class QTimer;

namespace kh {
class DesktopNotifier;
class PercentPlayer;
class PlaylistWalker;
class SecondTimer;
} // namespace kh

namespace dawn {

// The alarm of the one-window clocks, with no window: the clock refresh,
// the set-time check, firing, the fade and the walk through the songs. The
// window feeds it the set time and the chosen song and shows what it says.
class AlarmEngine : public QObject
{
    Q_OBJECT
public:
    explicit AlarmEngine(const Edition &edition, QObject *parent = nullptr);
    ~AlarmEngine() override;

    const Edition &edition() const { return m_edition; }

    // The playlist build plays the entries of this list from its current row.
    void usePlaylist(QItemSelectionModel *playlist);

    // The wake time as the window's lists hold it now.
    void setSetTime(const AlarmRun::SetTime &set);
    const AlarmRun::SetTime &setTime() const { return m_set; }
    // "7:30 AM"; empty while the set time is not valid.
    QString wakeText() const;

    // Timer handlers, public so tests can drive them at a set clock.
    void clockTimerTick();
    void bandTimerTick();
    void fadeTimerTick();

    // The "Fade In" box changed.
    void setFade(bool on);
    // Reset / "stop": silence, re-arm, and the set time back to 12:00 AM;
    // a snoozed alarm is called off.
    void reset();
    // The notification's "Snooze": silences the sounding alarm, which rings
    // again ten minutes from now with the same song (the playlist from the
    // entry it started with) and the same fade; the set time and the arming
    // stay as they are. False, changing nothing, when nothing sounds.
    bool snooze();
    bool isSnoozed() const { return m_snooze.isActive(); }
    // "Snoozed until 7:40 AM"; empty while none is snoozed.
    QString snoozeText() const;

    // The song the next alarm plays (the chosen file, or a playlist's entry).
    QString songFile() const { return m_songFile; }
    void setSongFile(const QString &path) { m_songFile = path; }
    // The alarm is armed: the set time rings once, then disarms.
    bool isArmed() const { return m_armed; }
    bool isSounding() const { return m_sounding; }
    // The alarm fades in from silence.
    bool fades() const { return m_fades; }
    qint16 fadeStep() const { return m_fadeStep; }
    // The display as the last refresh left it.
    AlarmRun::Face face() const { return m_shown; }
    // The minute in which the alarm last fired.
    QDateTime firedMinute() const { return m_firedMinute; }

    kh::SecondTimer *clockTimer() const { return m_clockTimer; }
    QTimer *bandTimer() const { return m_bandTimer; }
    QTimer *fadeTimer() const { return m_fadeTimer; }
    kh::PercentPlayer *player() const { return m_player; }

signals:
    void clockShown(const dawn::AlarmRun::Face &face);
    // Each alarm start and each start of a following song.
    void sounded();
    // Once a second while a song of known length plays.
    void songSecond(double durationSeconds);
    // The fade starts from silence; then one step per fade tick.
    void fadeStarted();
    void fadeStepped();
    // The alarm fell silent through Reset / "stop" (or its notification).
    void silenced();
    // Reset puts the set time back to 12:00 AM.
    void setTimeReset();
    // The alarm started but no sound can be played: it must be seen.
    void mustBeSeen();
    // The wake time passed too long ago to ring (the user has been told);
    // wakeDate is the day it belonged to.
    void missed(const QString &wakeText, const QDateTime &noticed, const QDate &wakeDate);
    // An alarm was snoozed, or its snooze ended (it rang, or was called off).
    void snoozeChanged();

private:
    QString m_songFile;
    bool m_armed = true;
    bool m_sounding = false;
    bool m_fades = false;
    qint16 m_fadeStep = 1000;
    AlarmRun::Face m_shown;
    QDateTime m_firedMinute;
    kh::SecondTimer *m_clockTimer = nullptr;
    QTimer *m_bandTimer = nullptr;
    QTimer *m_fadeTimer = nullptr;
    kh::PercentPlayer *m_player = nullptr;
    kh::DesktopNotifier *m_notifier = nullptr;
    struct Reading
    {
        QDateTime at;
        qint64 mono = 0;
    };
    void refresh(const Reading &reading);
    void check(const Reading &reading);
    void fire(const QDateTime &minute, const QString &wake);
    void startSounding();
    void startFade();
    void onSounded();
    void onSoundUnavailable();
    void onOutputRaised();
    void tellSounding(bool soundless);
    void notifySounding();
    void stopSounding();
    void ring();
    void checkSnooze(const QDateTime &now);
    void endSnooze();

    const Edition &m_edition;
    AlarmRun::SetTime m_set;
    kh::WakeWatch m_watch{kh::WakeWatch::Precision::Minute};
    QElapsedTimer m_mono;
    Reading m_last; // the previous refresh (checked first by dawnchorus)
    kh::PlaylistWalker *m_walker = nullptr;
    // The single song as a playlist of one (the single-song build).
    QStringListModel *m_song = nullptr;
    QItemSelectionModel *m_position = nullptr;
    int m_note = 0;           // the notification of the sounding alarm
    bool m_toldSoundless = false;
    // The output was muted or turned down and was raised for this alarm.
    bool m_raised = false;
    QString m_firedWake;
    // What the alarm started with, for a snoozed alarm to ring the same.
    QString m_firedSong;
    int m_firedRow = 0;
    kh::Snooze m_snooze;
};

} // namespace dawn
