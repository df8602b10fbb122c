#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace kh {

// The one playback engine behind both player faces, on QtMultimedia.
// Its state keeps the attenuation face's codes as values: 0 stopped (ended
// or stopped), 2 playing (also while still opening), 6 closed (no file, or
// the file failed).
class MediaEngine : public QObject
{
    Q_OBJECT
public:
    enum State { Stopped = 0, Playing = 2, Closed = 6 };
    Q_ENUM(State)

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
    double amplitude() const;
    // Seconds; -1 while no file is open, 0 while the length is not known yet.
    double durationSeconds() const;
    double positionSeconds() const;
    // True when the last play() can make no sound: no audio output exists,
    // or the sound server could not be reached (a gone server is told only
    // by the player's error, as the device list still names its device).
    bool isSoundless() const { return m_soundless; }
    // The backend has got somewhere with the open file: it knows its length,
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
    void setState(State state);
    void onStatus();
    void onError();
    void newBackend();
    void markSoundless(const QString &reason);

    // A fresh backend player for every source: a report the backend makes
    // late about one file then never lands on the file after it, and a player
    // that has played once would hang the program when it plays again after
    // the sound server has gone (a fresh one reports the error instead).
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    double m_amplitude = 1.0;
    State m_state = Closed;
    QString m_file;
    bool m_tone = false;
    bool m_failed = false; // the current source failed
    bool m_soundless = false;
};

} // namespace kh
