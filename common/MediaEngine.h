#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace kh {

// The one playback engine behind both player faces, on QtMultimedia.
// Its state uses the attenuation face's codes: 0 stopped (ended or
// stopped), 2 playing (also while still opening), 6 closed (no file, or the
// file failed).
class MediaEngine : public QObject
{
    Q_OBJECT
public:
    enum State { Stopped = 0, Playing = 2, Closed = 6 };

    explicit MediaEngine(QObject *parent = nullptr);
    ~MediaEngine() override;

    // Names the file to play. A missing or unreadable file fails at once:
    // false, *error says why, and the engine is closed.
    bool open(const QString &path, QString *error = nullptr);
    // Loops the built-in alarm tone until stop() or close().
    bool openAlarmTone(QString *error = nullptr);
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

signals:
    void stateChanged(int state);
    void durationChanged(double seconds);
    // Each time a play() is found to make no sound, with the reason.
    void soundUnavailable(const QString &reason);

private:
    void renewPlayer();
    void setState(State state);
    void onStatus();
    void onError();
    void markSoundless(const QString &reason);

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    State m_state = Closed;
    QString m_file;
    bool m_tone = false;
    bool m_failed = false; // the current source failed
    bool m_soundless = false;
};

} // namespace kh
