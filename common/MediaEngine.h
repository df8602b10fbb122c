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

signals:
    void stateChanged(int state);
    void durationChanged(double seconds);

private:
    void setState(State state);
    void onStatus();
    void onError();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    State m_state = Closed;
    QString m_file;
    bool m_tone = false;
    bool m_failed = false; // the current source failed
};

} // namespace kh
