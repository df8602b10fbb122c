#include "MediaEngine.h"

#include "AlarmTone.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace kh {

MediaEngine::MediaEngine(QObject *parent)
    : QObject(parent)
{
    newBackend();
}

void MediaEngine::newBackend()
{
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player->deleteLater();
        m_output->deleteLater();
    }
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_output->setVolume(float(m_amplitude));
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MediaEngine::onStatus);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &MediaEngine::onError);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { emit durationChanged(ms / 1000.0); });
}

MediaEngine::~MediaEngine()
{
    m_player->stop();
}

bool MediaEngine::open(const QString &path, QString *error)
{
    const QFileInfo info(path);
    QString reason;
    if (path.isEmpty())
        reason = QStringLiteral("No file name was given.");
    else if (!info.exists())
        reason = QStringLiteral("The file \"%1\" does not exist.").arg(path);
    else if (!info.isFile())
        reason = QStringLiteral("\"%1\" is not a file.").arg(path);
    else if (QFile probe(path); !probe.open(QIODevice::ReadOnly))
        reason = QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, probe.errorString());
    if (!reason.isEmpty()) {
        close();
        if (error)
            *error = reason;
        return false;
    }
    newBackend();
    m_tone = false;
    m_file = path;
    m_player->setLoops(1);
    m_failed = false;
    // Known fault of the Qt 6.4 GStreamer backend, not mendable from here:
    // setSource() seeks while the backend's own thread may be linking the
    // file's first stream, and the two can lock each other up (seen about
    // once in five thousand opens on a heavily loaded machine; later Qt
    // releases link streams differently). Feeding the file through this
    // thread instead avoids it but makes type detection ping-pong with the
    // event loop, so a bad file takes seconds to be refused.
    m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    setState(Stopped);
    return true;
}

bool MediaEngine::openAlarmTone(QString *error, int cycles)
{
    const QString tone = AlarmTone::file();
    if (!open(tone, error))
        return false;
    m_tone = true;
    m_player->setLoops(cycles > 0 ? cycles : int(QMediaPlayer::Infinite));
    return true;
}

bool MediaEngine::play(QString *error)
{
    if (m_file.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file is open.");
        return false;
    }
    if (m_failed || m_player->mediaStatus() == QMediaPlayer::InvalidMedia) {
        if (error)
            *error = m_player->errorString();
        setState(Closed);
        return false;
    }
    // Counts as playing from here, also while the file still opens, so a
    // caller polling the state never mistakes the opening for an end.
    setState(Playing);
    m_soundless = false;
    if (QMediaDevices::audioOutputs().isEmpty())
        markSoundless(QStringLiteral("No audio output exists."));
    m_player->play();
    return true;
}

void MediaEngine::stop()
{
    m_player->stop();
    setState(m_file.isEmpty() ? Closed : Stopped);
}

void MediaEngine::close()
{
    newBackend();
    m_file.clear();
    m_tone = false;
    setState(Closed);
}

void MediaEngine::setAmplitude(double amplitude)
{
    m_amplitude = qBound(0.0, amplitude, 1.0);
    m_output->setVolume(float(m_amplitude));
}

double MediaEngine::amplitude() const
{
    return m_output->volume();
}

double MediaEngine::durationSeconds() const
{
    if (m_file.isEmpty())
        return -1;
    return m_player->duration() / 1000.0;
}

double MediaEngine::positionSeconds() const
{
    return m_file.isEmpty() ? 0 : m_player->position() / 1000.0;
}

bool MediaEngine::isUnderway() const
{
    if (m_file.isEmpty() || m_failed)
        return false;
    if (m_player->position() > 0 || m_player->duration() > 0)
        return true;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}

void MediaEngine::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void MediaEngine::onStatus()
{
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::EndOfMedia:
        if (m_state == Playing)
            setState(Stopped);
        break;
    case QMediaPlayer::InvalidMedia:
        m_failed = true;
        setState(Closed);
        break;
    default:
        break;
    }
}

void MediaEngine::markSoundless(const QString &reason)
{
    m_soundless = true;
    emit soundUnavailable(reason);
}

void MediaEngine::onError()
{
    // The sound server went away: the player cannot connect to it.
    if (m_player->errorString().contains(QLatin1String("Failed to connect")))
        markSoundless(m_player->errorString());
    if (m_player->error() != QMediaPlayer::NoError && !m_file.isEmpty()) {
        m_failed = true;
        setState(Closed);
    }
}

} // namespace kh
