// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerProcess.h"

#include "ProcessState.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QProcess>
#include <QTimer>

namespace kh {

namespace {

// How long a helper that was let go (its input closed) may take to end.
constexpr int kReapMs = 3000;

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

PlayerProcess::PlayerProcess(QObject *parent)
    : QObject(parent)
{
}

PlayerProcess::~PlayerProcess()
{
    if (!m_process)
        return;
    // Nothing here waits for it to end (nor kills it at once: the output
    // would stay raised).
    QProcess *helper = m_process;
    m_process = nullptr;
    helper->disconnect(this);
    letGo(helper);
    QTimer::singleShot(kReapMs, helper, &QProcess::kill);
    helper->closeWriteChannel();
}

QString PlayerProcess::path()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../libexec/kestrelholm/kh-player"));
}

void PlayerProcess::start()
{
    m_process = new QProcess(this);
    QProcess *helper = m_process;
    // Its complaints (GStreamer's warnings) go where the program's go.
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(helper, &QProcess::readyReadStandardOutput, this, &PlayerProcess::onOutput);
    connect(helper, &QProcess::finished, this, [this, helper](int code, QProcess::ExitStatus status) {
        if (helper != m_process)
            return;
        emit ended(status == QProcess::CrashExit
                       ? QStringLiteral("The playback helper crashed.")
                       : QStringLiteral("The playback helper ended (%1).").arg(code));
    });
    connect(helper, &QProcess::errorOccurred, this, [this, helper](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || helper != m_process)
            return;
        emit failedToStart(QStringLiteral("The playback helper %1 could not be started: %2")
                               .arg(path(), helper->errorString()));
    });
    helper->start(path(), {}, QIODevice::ReadWrite | QIODevice::Unbuffered);
    m_pending.clear();
}

void PlayerProcess::send(const QByteArray &line)
{
    if (m_process)
        m_process->write(line + '\n');
}

void PlayerProcess::drop()
{
    if (!m_process)
        return;
    QProcess *helper = m_process;
    m_process = nullptr;
    m_pending.clear();
    helper->disconnect(this);
    if (helper->state() == QProcess::NotRunning) {
        helper->deleteLater();
        return;
    }
    letGo(helper);
    helper->kill();
}

bool PlayerProcess::isRunnable() const
{
    return m_process && isProcessRunnable(m_process->processId());
}

void PlayerProcess::onOutput()
{
    auto *helper = qobject_cast<QProcess *>(sender());
    if (!helper || helper != m_process)
        return;
    m_pending += helper->readAllStandardOutput();
    int start = 0;
    for (int nl = m_pending.indexOf('\n'); nl >= 0; nl = m_pending.indexOf('\n', start)) {
        const QByteArray line = m_pending.mid(start, nl - start);
        start = nl + 1;
        emit lineReceived(line);
        if (helper != m_process)
            return; // the line ended this helper
    }
    m_pending.remove(0, start);
}

} // namespace kh
