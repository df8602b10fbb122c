// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <atomic>

namespace kh {

namespace {
const QString kToneName = QStringLiteral("(alarm tone)");
constexpr int kConfirmMs = 50;
// A helper that is ready to run but not given a processor (a loaded
// machine) is not hung: it gets this long in all before it is replaced.
constexpr int kStarvedLimitMs = 5000;
constexpr int kStarvedRecheckMs = 250;
} // namespace

MediaEngine::MediaEngine(QObject *parent)
    : QObject(parent)
{
    // Names the output setting its helpers save for an alarm: one started in
    // place of a killed one puts back what that one saved, and no other
    // engine's helper touches it.
    static std::atomic<quint64> engines{0};
    m_owner = QByteArray::number(QCoreApplication::applicationPid()) + '-' + QByteArray::number(++engines);
    m_watch.setSingleShot(true);
    m_watch.setInterval(kHeartbeatTimeoutMs);
    m_confirm.setSingleShot(true);
    m_confirm.setInterval(kConfirmMs);
    connect(&m_watch, &QTimer::timeout, &m_confirm, qOverload<>(&QTimer::start));
    connect(&m_confirm, &QTimer::timeout, this, &MediaEngine::onWatch);
    connect(&m_player, &PlayerProcess::lineReceived, this, &MediaEngine::onLine);
    connect(&m_player, &PlayerProcess::ended, this, &MediaEngine::helperFailed);
    connect(&m_player, &PlayerProcess::failedToStart, this, [this](const QString &reason) {
        // Nothing can play without it: say so, and try again at the next open.
        dropHelper();
        markSoundless(reason);
        failItem(reason);
    });
}

// The helper (m_player) stops, puts the output back and ends when its input
// closes; nothing waits for that.
MediaEngine::~MediaEngine() = default;

bool MediaEngine::ensureHelper()
{
    if (m_player.isStarted())
        return true;
    m_player.start();
    send("owner " + m_owner);
    send("volume " + QByteArray::number(m_amplitude, 'g', 6));
    if (m_alarm)
        send("alarm 1");
    return true;
}

void MediaEngine::send(const QByteArray &line)
{
    m_player.send(line);
}

void MediaEngine::newItem()
{
    m_id = QByteArray::number(++m_nextId);
    m_failed = false;
    m_failure.clear();
    m_soundless = false;
    m_underway = false;
    m_duration = 0;
    m_position = 0;
    m_standIn = false;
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
    ensureHelper();
    newItem();
    m_tone = false;
    m_file = path;
    // The helper starts opening at once, so a bad file or a missing output
    // is known by the time play() is called or soon after.
    send("open " + m_id + ' ' + QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded());
    m_live = true;
    armWatch();
    setState(Stopped);
    return true;
}

bool MediaEngine::openAlarmTone(QString *, int cycles)
{
    ensureHelper();
    newItem();
    m_file = kToneName;
    startTone(cycles);
    m_live = false;
    m_watch.stop();
    setState(Stopped);
    return true;
}

void MediaEngine::startTone(int cycles)
{
    m_tone = true;
    send("tone " + m_id + ' ' + QByteArray::number(qMax(0, cycles)));
}

bool MediaEngine::play(QString *error)
{
    if (m_file.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file is open.");
        return false;
    }
    if (m_failed) {
        if (error)
            *error = m_failure;
        setState(Closed);
        return false;
    }
    ensureHelper();
    send("play " + m_id);
    // Counts as playing from here, also while the file still opens, so a
    // caller polling the state never mistakes the opening for an end.
    m_live = true;
    armWatch();
    setState(Playing);
    return true;
}

void MediaEngine::stop()
{
    if (!m_file.isEmpty() && !m_failed)
        send("stop " + m_id);
    m_live = false;
    m_watch.stop();
    m_confirm.stop();
    setState(m_file.isEmpty() ? Closed : Stopped);
}

void MediaEngine::close()
{
    if (!m_file.isEmpty() && !m_failed)
        send("stop " + m_id);
    m_live = false;
    m_watch.stop();
    m_confirm.stop();
    m_file.clear();
    m_tone = false;
    m_standIn = false;
    setState(Closed);
}

void MediaEngine::setAmplitude(double amplitude)
{
    m_amplitude = qBound(0.0, amplitude, 1.0);
    send("volume " + QByteArray::number(m_amplitude, 'g', 6));
}

void MediaEngine::setAlarmRole(bool alarm)
{
    if (alarm == m_alarm)
        return;
    m_alarm = alarm;
    send(alarm ? QByteArrayLiteral("alarm 1") : QByteArrayLiteral("alarm 0"));
    if (!alarm)
        send(QByteArrayLiteral("restore"));
}

double MediaEngine::durationSeconds() const
{
    return m_file.isEmpty() ? -1 : m_duration;
}

double MediaEngine::positionSeconds() const
{
    return m_file.isEmpty() ? 0 : m_position;
}

bool MediaEngine::isUnderway() const
{
    if (m_file.isEmpty() || m_failed)
        return false;
    return m_underway || m_position > 0 || m_duration > 0;
}

void MediaEngine::onLine(const QByteArray &line)
{
    m_lastLine.start();
    if (m_live)
        m_watch.start(kHeartbeatTimeoutMs);
    const int sp = line.indexOf(' ');
    // A line of one word is all verb (Qt 6's left(-1) would give nothing).
    const QByteArray verb = sp < 0 ? line : line.left(sp);
    if (verb == "raised") {
        emit outputRaised();
        return;
    }
    if (sp < 0)
        return; // "ready"
    const int sp2 = line.indexOf(' ', sp + 1);
    const QByteArray id = line.mid(sp + 1, sp2 < 0 ? -1 : sp2 - sp - 1);
    const QByteArray rest = sp2 < 0 ? QByteArray() : line.mid(sp2 + 1);
    // Reports about an item given up since are late: they belong to nothing.
    if (id != m_id || m_file.isEmpty() || m_failed)
        return;
    if (verb == "pos") {
        m_position = rest.toDouble();
        // Files play again: the media library works.
        if (!m_tone && m_position > 0.2)
            m_helperFailures = 0;
    } else if (verb == "opened") {
        m_underway = true;
        const double seconds = rest.toDouble();
        if (seconds != m_duration) {
            m_duration = seconds;
            emit durationChanged(seconds);
        }
    } else if (verb == "started") {
        m_underway = true;
    } else if (verb == "end") {
        m_live = false;
        m_watch.stop();
        m_confirm.stop();
        if (m_duration > 0)
            m_position = m_duration;
        if (!m_tone)
            m_helperFailures = 0;
        if (m_state == Playing)
            setState(Stopped);
    } else if (verb == "soundless") {
        markSoundless(QString::fromUtf8(rest));
    } else if (verb == "error") {
        failItem(QString::fromUtf8(rest));
    }
}

void MediaEngine::failItem(const QString &reason)
{
    m_failed = true;
    m_failure = reason;
    m_live = false;
    m_watch.stop();
    m_confirm.stop();
    if (!m_file.isEmpty())
        setState(Closed);
}

void MediaEngine::armWatch()
{
    // Already waiting on the helper: a new command does not move the
    // deadline (a hung helper would otherwise be given more time by every
    // entry the walk passes over).
    if (m_watch.isActive() || m_confirm.isActive())
        return;
    m_lastLine.start();
    m_watch.start(kHeartbeatTimeoutMs);
    m_confirm.stop();
}

void MediaEngine::onWatch()
{
    // The heartbeat's deadline passed and every line that had arrived by
    // then has been read: the helper has hung.
    if (!m_live || m_lastLine.elapsed() < kHeartbeatTimeoutMs)
        return;
    if (m_lastLine.elapsed() < kStarvedLimitMs && m_player.isRunnable()) {
        m_watch.start(kStarvedRecheckMs);
        return;
    }
    helperFailed(QStringLiteral("The playback helper stopped answering."));
}

void MediaEngine::dropHelper()
{
    if (!m_player.isStarted())
        return;
    m_watch.stop();
    m_confirm.stop();
    m_player.drop();
}

void MediaEngine::helperFailed(const QString &reason)
{
    dropHelper();
    if (!m_live) {
        // Nothing of ours was under way: the next command starts a new one.
        return;
    }
    ++m_helperFailures;
    if (m_tone && m_helperFailures > kFailuresBeforeTone) {
        // Even the path without a media library fails: no sound to be had.
        markSoundless(reason);
        failItem(reason);
        ensureHelper();
        return;
    }
    if (m_alarm && !m_tone && m_helperFailures >= kFailuresBeforeTone) {
        // The media library keeps failing: the alarm rings with the tone in
        // a fresh helper, in place of the file, rather than staying silent.
        ensureHelper();
        newItem();
        m_standIn = true;
        startTone(kStandInToneCycles);
        send("play " + m_id);
        armWatch();
        return;
    }
    failItem(reason);
    // Ready for the next entry without delay.
    ensureHelper();
}

void MediaEngine::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void MediaEngine::markSoundless(const QString &reason)
{
    m_soundless = true;
    emit soundUnavailable(reason);
}

} // namespace kh
