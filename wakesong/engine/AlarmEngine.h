// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/core/Snooze.h"
#include "common/core/WakeWatch.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;

namespace kh {
class AttenuationPlayer;
class DesktopNotifier;
class PlaylistWalker;
class SecondTimer;
} // namespace kh

namespace wakesong {

class Playlist;
class WeekTable;

// The alarm clock itself, with no window: the week's wake times and
// today's, the fade level, the one player, the walk through the playlist,
// the watch on the wake time, the clock timer, the fade timer and the
// desktop notifications. Windows show what it says through its signals and
// change it through its slots.
class AlarmEngine : public QObject
{
    Q_OBJECT
public:
    explicit AlarmEngine(QObject *parent = nullptr);

    // Today's wake time as clock text, "0" for a day switched off, empty for
    // a day never set.
    QString wakeTime() const { return m_wakeTime; }
    // The alarm's start volume as decimal text ("-2000" fade, "0" none,
    // empty when never stored).
    QString fadeStart() const { return m_fadeStart; }
    // The alarm is sounding.
    bool isSounding() const { return m_sounding; }

    // The one player, shared with the editor (preview) and the full-screen
    // clock (flashing while it plays).
    kh::AttenuationPlayer *player() const { return m_player; }
    // The playlist and the playback position; the editor refills it.
    Playlist *playlist() const { return m_playlist; }
    // The week's stored wake times; today's becomes the wake time each day.
    WeekTable *week() const { return m_week; }

    // Reads the week (today's wake time at once), sets the fade level and
    // a silent, idle player.
    void load(const QString &fadeLevel);
    // Starts the clock: wake times from this second on fire.
    void startClock();
    // Today's wake time; a changed one is judged at once while the clock
    // runs (a wake time that arrives a moment late within its second fires).
    void setWakeTime(const QString &text);
    // The start volume for this run only (applyFade() also stores it).
    void setFadeStart(const QString &level);

    // Runs just after every wall-clock second: the date first (today's wake
    // time may change), then the trigger, then a snoozed alarm.
    void clockTick();
    // Starts the alarm once when the clock reaches today's wake time (or
    // passed a wake time at most ten minutes ago); reports each one missed
    // that the clock passed longer ago. A step across midnight judges each
    // day it touched by that day's own wake time.
    void checkTrigger();
    // Plays the playlist from entry 0, fading in from the stored level, for
    // today's wake time or the one given (a late alarm of the day before).
    void startAlarm();
    void startAlarm(const QString &wakeText);
    // One fade step: 10 hundredths of a decibel louder.
    void fadeStep();
    // Ends the sounding (or the snooze) and withdraws its notification.
    void silence();
    // Silences the sounding alarm and has it ring again ten minutes from
    // now, from the first entry with the same fade; false, changing
    // nothing, when nothing sounds.
    bool snooze();
    bool isSnoozed() const { return m_snooze.isActive(); }
    // When the snoozed alarm rings again; invalid while none is snoozed.
    QDateTime snoozedUntil() const { return m_snooze.until(); }
    // "Snoozed until 7:40:13 AM"; empty while none is snoozed.
    QString snoozeText() const;
    // "Apply Changes": stores a day's wake time (1 = Sunday) and rereads
    // the week; today's wake time follows at once.
    void applyDay(int weekday, const QString &text);
    // The fade switch: the level holds for this run even when the store
    // cannot keep it; false when it could not be stored.
    bool applyFade(const QString &level);

    // The sounding alarm could play no sound (no audio output, or no sound
    // server): it is to be shown instead.
    bool soundless() const { return m_sounding && m_soundless; }

signals:
    // A day's stored wake time (1 = Sunday), when it changed.
    void dayValueChanged(int weekday, const QString &value);
    // applyDay() could not store the day's wake time.
    void dayNotSaved(int weekday);
    // After the clock has moved on to a new second.
    void ticked();
    void wakeTimeChanged(const QString &wakeTime);
    void soundingStarted();
    void soundingStopped();
    // The alarm's volume after a fade step, in hundredths of a decibel.
    void volumeChanged(int volume);
    // The clock passed a wake time too long ago to ring (the machine slept,
    // or the clock was set forward); the user has been notified. wakeDate is
    // the day the wake time belonged to: the day before, after midnight.
    void alarmMissed(const QString &wakeText, const QDateTime &noticed, const QDate &wakeDate);
    // The alarm started but no sound can be played, with the reason.
    void soundlessAlarm(const QString &reason);
    // The user chose "Stop" on the alarm's desktop notification.
    void stopRequested();
    // The user chose "Snooze" on it.
    void snoozeRequested();
    // An alarm was snoozed, or its snooze ended (it rang, or was cancelled).
    void snoozeChanged();

private:
    QString m_wakeTime;
    QString m_fadeStart;
    bool m_sounding = false;
    kh::AttenuationPlayer *m_player = nullptr;
    Playlist *m_playlist = nullptr;
    WeekTable *m_week = nullptr;
    kh::SecondTimer *clockTimer = nullptr;
    QTimer *fadeTimer = nullptr;
    kh::PlaylistWalker *m_walker = nullptr;
    void onSoundUnavailable(const QString &reason);
    void onOutputRaised();
    void notifySounding();
    void renotify();
    void stopSounding();
    void endSnooze();
    void checkSnooze();

    kh::WakeWatch m_watch{kh::WakeWatch::Precision::Second};
    QElapsedTimer m_mono; // the watch's steady clock
    qint64 m_rangAt = -1;   // second (since the epoch) the alarm last started
    kh::DesktopNotifier *m_notifier = nullptr;
    int m_note = 0;         // the sounding alarm's notification
    QString m_soundingWake; // the wake time that is sounding
    bool m_soundless = false;
    QString m_soundReason;
    // The output was muted or turned down and was raised for this alarm.
    bool m_raised = false;
    kh::Snooze m_snooze;
    bool m_clockRunning = false;
    QDate m_tickDate; // date of the last clock tick
};

} // namespace wakesong
