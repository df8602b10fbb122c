// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttenuationPlayer.h"

#include <cmath>

namespace kh {

PlayerFace::PlayerFace(QObject *parent)
    : QObject(parent)
{
    // Both faces pass on the engine's state changes as they are, so callers see the codes 0, 2 and
    // 6.
    connect(&m_engine, &MediaEngine::stateChanged, this, &PlayerFace::playStateChanged);
}

void PlayerFace::stop()
{
    m_engine.stop();
}

AttenuationPlayer::AttenuationPlayer(QObject *parent)
    : PlayerFace(parent)
{
    // 0 hundredths of a decibel is 10^0, which is full amplitude.
    setVolume(0);
}

bool AttenuationPlayer::setFileName(const QString &path, QString *error)
{
    return m_engine.open(path, error);
}

bool AttenuationPlayer::play(QString *error)
{
    return m_engine.play(error);
}

bool AttenuationPlayer::setAlarmTone(QString *error)
{
    return m_engine.openAlarmTone(error);
}

void AttenuationPlayer::setVolume(int hundredthsOfDecibel)
{
    // The stored value is kept as given, but the amplitude is capped at 0 dB: 500 reads back as
    // 500 yet plays at 1.0, and -600 plays at about 0.5.
    m_volume = hundredthsOfDecibel;
    // 20 dB per decade of amplitude, in hundredths: -2000 is a tenth.
    m_engine.setAmplitude(std::pow(10.0, qMin(hundredthsOfDecibel, 0) / 2000.0));
}

PercentPlayer::PercentPlayer(QObject *parent)
    : PlayerFace(parent)
{
    connect(&m_engine, &MediaEngine::durationChanged, this, &PercentPlayer::durationChanged);
    setVolume(50);
}

bool PercentPlayer::setUrl(const QString &path, QString *error)
{
    // play() runs only when open() succeeded, so on failure *error holds the reason the open
    // failed.
    return m_engine.open(path, error) && m_engine.play(error);
}

bool PercentPlayer::playAlarmTone(QString *error)
{
    return m_engine.openAlarmTone(error) && m_engine.play(error);
}

void PercentPlayer::close()
{
    m_engine.close();
}

bool PercentPlayer::currentMediaDuration(double *seconds) const
{
    const double d = m_engine.durationSeconds();
    // The engine gives -1 only when no file is open; 0, a length not yet known, still counts as
    // success.
    if (d < 0)
        return false;
    *seconds = d;
    return true;
}

void PercentPlayer::setVolume(int percent)
{
    // The value is clamped before it is stored: setVolume(150) reads back as 100, and 75 gives an
    // amplitude of 0.75.
    m_volume = qBound(0, percent, 100);
    m_engine.setAmplitude(m_volume / 100.0);
}

} // namespace kh
