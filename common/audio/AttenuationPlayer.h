// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MediaEngine.h"

#include <QObject>

namespace kh {

// What both player faces share: the one engine, its state and stop, and
// whether the built-in alarm tone is what it holds.
class PlayerFace : public QObject
{
    Q_OBJECT
public:
    void stop();
    bool isAlarmTone() const { return m_engine.isAlarmTone(); }
    MediaEngine::State playState() const { return m_engine.state(); }

    MediaEngine &engine() { return m_engine; }

signals:
    void playStateChanged(kh::MediaEngine::State state);

protected:
    explicit PlayerFace(QObject *parent);

    MediaEngine m_engine;
};

// The player face of the tray alarm clock: a file name, play, stop, a volume
// in hundredths of a decibel (0 = full, -2000 = a tenth of full amplitude)
// and the play state 0 stopped, 2 playing, 6 closed.
class AttenuationPlayer : public PlayerFace
{
    Q_OBJECT
public:
    explicit AttenuationPlayer(QObject *parent = nullptr);

    // Fails at once for a file that cannot be opened.
    bool setFileName(const QString &path, QString *error = nullptr);
    QString fileName() const { return m_engine.currentFile(); }
    bool play(QString *error = nullptr);
    // Loops the built-in alarm tone (then play()).
    bool setAlarmTone(QString *error = nullptr);

    // Read back exactly as written.
    void setVolume(int hundredthsOfDecibel);
    int volume() const { return m_volume; }

private:
    int m_volume = 0;
};

// The player face of the one-window alarm clocks: a URL that starts playback
// by itself, close, the current media's length and position, stop and a
// volume of 0 to 100 (50 until set).
class PercentPlayer : public PlayerFace
{
    Q_OBJECT
public:
    explicit PercentPlayer(QObject *parent = nullptr);

    // Opens and starts the file; false at once when it cannot be opened.
    bool setUrl(const QString &path, QString *error = nullptr);
    QString url() const { return m_engine.currentFile(); }
    // Starts the built-in alarm tone, looping.
    bool playAlarmTone(QString *error = nullptr);
    void close();
    // False when no file is loaded; 0 while the length is not yet known.
    bool currentMediaDuration(double *seconds) const;
    double currentPosition() const { return m_engine.positionSeconds(); }
    void setVolume(int percent);
    int volume() const { return m_volume; }

signals:
    void durationChanged(double seconds);

private:
    int m_volume = 50;
};

} // namespace kh
