// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlayerProcess.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kh {

// The one playback engine behind both player faces. The sound itself is
// made by a helper process, kh-player (common/audio/player), which this engine
// starts, talks to and watches without ever waiting on it: a helper that
// stops answering or dies is killed and started afresh, and what it was
// playing counts as failed. Its state keeps the attenuation face's codes as
// values: 0 stopped (ended or stopped), 2 playing (also while still
// opening), 6 closed (no file, or the file failed).
class MediaEngine : public QObject
{
    Q_OBJECT
public:
    enum State { Stopped = 0, Playing = 2, Closed = 6 };
    Q_ENUM(State)

    // A helper silent this long while it opens or plays is taken for hung.
    static constexpr int kHeartbeatTimeoutMs = 1000;
    // After this many helpers in a row failed on files, an alarm's file is
    // replaced by the built-in tone, which needs no media library.
    static constexpr int kFailuresBeforeTone = 3;
    static constexpr int kStandInToneCycles = 3;

    explicit MediaEngine(QObject *parent = nullptr);
    ~MediaEngine() override;

    // Names the file to play. A missing or unreadable file fails at once:
    // false, *error says why, and the engine is closed.
    bool open(const QString &path, QString *error = nullptr);
    // The built-in alarm tone, `cycles` times through (0: until stop() or
    // close()).
    bool openAlarmTone(QString *error = nullptr, int cycles = 0);
    bool play(QString *error = nullptr);
    void stop();
    void close();

    State state() const { return m_state; }
    QString currentFile() const { return m_file; }
    bool isAlarmTone() const { return m_tone; }
    // Linear amplitude 0..1.
    void setAmplitude(double amplitude);
    double amplitude() const { return m_amplitude; }
    // Whether what plays is an alarm: its stream then carries the role
    // "alarm" and a muted or quiet output is raised for it (outputRaised());
    // switching it off puts the output back as the user had it. Previews and
    // songs leave it off.
    void setAlarmRole(bool alarm);
    bool isAlarmRole() const { return m_alarm; }
    // Seconds; -1 while no file is open, 0 while the length is not known yet.
    double durationSeconds() const;
    double positionSeconds() const;
    // True when the last play() can make no sound: no sound server, no
    // output device, the server gone, or no helper to play it.
    bool isSoundless() const { return m_soundless; }
    // The helper has got somewhere with the open file: it knows its length,
    // has loaded it or has played part of it. False while it is still
    // opening (or stuck opening) and after a failure.
    bool isUnderway() const;

signals:
    void stateChanged(kh::MediaEngine::State state);
    void durationChanged(double seconds);
    // Each time a play() is found to make no sound, with the reason.
    void soundUnavailable(const QString &reason);
    void outputRaised();

private:
    bool ensureHelper();
    void send(const QByteArray &line);
    void newItem();
    void startTone(int cycles);
    void onLine(const QByteArray &line);
    void helperFailed(const QString &reason);
    void dropHelper();
    void failItem(const QString &reason);
    void armWatch();
    void onWatch();
    void setState(State state);
    void markSoundless(const QString &reason);

    PlayerProcess m_player;
    QTimer m_watch;       // the heartbeat's deadline
    QTimer m_confirm;     // lets lines already on their way arrive first
    QElapsedTimer m_lastLine;
    quint64 m_nextId = 0;
    QByteArray m_owner; // of the output setting saved for an alarm
    QByteArray m_id;      // the item the helper holds for us
    bool m_live = false;  // it is opening or playing it: heartbeats due
    int m_helperFailures = 0; // helpers in a row that hung or died on a file
    bool m_standIn = false;   // the tone plays in place of the named file

    double m_amplitude = 1.0;
    bool m_alarm = false;
    State m_state = Closed;
    QString m_file;
    bool m_tone = false;
    bool m_failed = false; // the current item failed
    QString m_failure;
    bool m_soundless = false;
    bool m_underway = false;
    double m_duration = 0;
    double m_position = 0;
};

} // namespace kh
