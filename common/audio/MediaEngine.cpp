// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaEngine.h"

#include "ProcessState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <atomic>

namespace kh {

namespace {
const QString kToneName = QStringLiteral("(alarm tone)");
// How long a helper that was let go (its input closed) may take to end.
constexpr int kReapMs = 3000;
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
}

namespace {

// A helper let go of is kept in a list of its own until it has ended: when
// the program ends first, it is neither waited for nor reported as a leak.
void letGo(QProcess *helper)
{
    static auto *lingering = new QList<QProcess *>;
    helper->setParent(nullptr);
    lingering->append(helper);
    QObject::connect(helper, &QProcess::finished, helper, [helper] {
        lingering->removeOne(helper);
        helper->deleteLater();
    });
}

} // namespace

MediaEngine::~MediaEngine()
{
    if (!m_helper)
        return;
    // The helper stops, puts the output back and ends when its input
    // closes; nothing here waits for that (nor kills it at once: the
    // output would stay raised).
    QProcess *helper = m_helper;
    m_helper = nullptr;
    helper->disconnect(this);
    letGo(helper);
    QTimer::singleShot(kReapMs, helper, &QProcess::kill);
    helper->closeWriteChannel();
}

QString MediaEngine::helperPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../libexec/kestrelholm/kh-player"));
}

bool MediaEngine::ensureHelper()
{
    if (m_helper)
        return true;
    m_helper = new QProcess(this);
    QProcess *helper = m_helper;
    // Its complaints (GStreamer's warnings) go where the program's go.
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(helper, &QProcess::readyReadStandardOutput, this, &MediaEngine::onOutput);
    connect(helper, &QProcess::finished, this, [this, helper](int code, QProcess::ExitStatus status) {
        onHelperEnded(helper, status == QProcess::CrashExit
                                  ? QStringLiteral("The playback helper crashed.")
                                  : QStringLiteral("The playback helper ended (%1).").arg(code));
    });
    connect(helper, &QProcess::errorOccurred, this, [this, helper](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QString reason = QStringLiteral("The playback helper %1 could not be started: %2")
                                   .arg(helperPath(), helper->errorString());
        // Nothing can play without it: say so, and try again at the next open.
        if (helper == m_helper) {
            dropHelper();
            markSoundless(reason);
            failItem(reason);
        }
    });
    helper->start(helperPath(), {}, QIODevice::ReadWrite | QIODevice::Unbuffered);
    m_pending.clear();
    send("owner " + m_owner);
    send("volume " + QByteArray::number(m_amplitude, 'g', 6));
    if (m_alarm)
        send("alarm 1");
    return true;
}

void MediaEngine::send(const QByteArray &line)
{
    if (m_helper)
        m_helper->write(line + '\n');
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

void MediaEngine::onOutput()
{
    auto *helper = qobject_cast<QProcess *>(sender());
    if (!helper || helper != m_helper)
        return;
    m_pending += helper->readAllStandardOutput();
    int start = 0;
    for (int nl = m_pending.indexOf('\n'); nl >= 0; nl = m_pending.indexOf('\n', start)) {
        const QByteArray line = m_pending.mid(start, nl - start);
        start = nl + 1;
        onLine(line);
        if (helper != m_helper)
            return; // the line ended this helper
    }
    m_pending.remove(0, start);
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
    if (m_helper && m_lastLine.elapsed() < kStarvedLimitMs && isProcessRunnable(m_helper->processId())) {
        m_watch.start(kStarvedRecheckMs);
        return;
    }
    helperFailed(QStringLiteral("The playback helper stopped answering."));
}

void MediaEngine::onHelperEnded(QProcess *helper, const QString &reason)
{
    if (helper != m_helper)
        return;
    helperFailed(reason);
}

void MediaEngine::dropHelper()
{
    if (!m_helper)
        return;
    QProcess *helper = m_helper;
    m_helper = nullptr;
    m_pending.clear();
    m_watch.stop();
    m_confirm.stop();
    helper->disconnect(this);
    if (helper->state() == QProcess::NotRunning) {
        helper->deleteLater();
        return;
    }
    letGo(helper);
    helper->kill();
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
