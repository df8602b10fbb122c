// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kh {

namespace {

// A lock or socket in a folder others can write could be made, replaced or
// removed by them; a link could lead anywhere. Only a real folder of this
// user's, closed to everyone else, will do.
bool isPrivateFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0
           && (st.st_mode & S_IRWXU) == S_IRWXU;
}

// Makes `folder` with mode 0700 when it is missing, never loosening or
// taking over one that exists.
QString ownPrivateFolder(const QString &folder)
{
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return isPrivateFolder(folder) ? folder : QString();
}

} // namespace

QString SingleInstance::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime;
    // A session without a runtime folder (su, cron, a bare X session): a
    // folder of the user's own in the temporary folder, never the temporary
    // folder itself, where any user could put a lock of the same name.
    const QString uid = QString::number(::geteuid());
    QString folder = ownPrivateFolder(QDir::tempPath() + QStringLiteral("/kestrelholm-") + uid);
    if (!folder.isEmpty())
        return folder;
    // That name taken by someone else, or loosened: the user's cache folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return QString();
    return ownPrivateFolder(cache + QStringLiteral("/kestrelholm-run-") + uid);
}

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return;
    m_base = QDir(folder).filePath(QStringLiteral("kestrelholm-") + key);
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A running copy holds its lock for as long as it runs, however long
    // that is; only a lock whose process is gone counts as stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockPath() const
{
    return m_base.isEmpty() ? QString() : m_base + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const
{
    return m_base.isEmpty() ? QString() : m_base + QStringLiteral(".socket");
}

qint64 SingleInstance::otherCopyProcess() const
{
    qint64 pid = 0;
    QString host;
    QString app;
    if (!m_lock || !m_lock->getLockInfo(&pid, &host, &app))
        return 0;
    return pid;
}

bool SingleInstance::claim()
{
    if (!m_lock) {
        qWarning("No private folder for the running-copy lock; a second copy could start beside this one.");
        return true;
    }
    // A copy that ends between our look at its lock and our knock leaves
    // the lock free: look once more.
    for (int look = 0; look < 2; ++look) {
        if (m_lock->tryLock(0))
            break;
        // No lock can be had at all (an unwritable runtime folder): better
        // to run than to refuse.
        if (m_lock->error() != QLockFile::LockFailedError)
            return true;
        // A copy that holds the lock but does not answer is still running:
        // a second one would ring or write beside it.
        const Reply reply = send("show");
        if (reply.delivery != Delivery::NotRunning || look == 1) {
            m_answered = reply.delivery == Delivery::Taken;
            return false;
        }
    }
    // Whatever socket is left belongs to a run that ended without closing it.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    m_server->listen(socketPath());
    return true;
}

void SingleInstance::addCommand(const QByteArray &command, std::function<QByteArray()> action)
{
    m_commands.insert(command, std::move(action));
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Whatever is sent, no more than one command line is ever held.
    socket->setReadBufferSize(kMaxCommand + 1);
    auto *knockTime = new QTimer(socket);
    knockTime->setSingleShot(true);
    auto answered = std::make_shared<bool>(false);
    // `waited`: no more is coming (the knock time is over, or it hung up).
    const auto settle = [this, socket, knockTime, answered](bool waited) {
        if (*answered)
            return;
        const QByteArray seen = socket->peek(kMaxCommand + 1);
        const int end = seen.indexOf('\n');
        QByteArray answer;
        if (end >= 0)
            answer = carryOut(seen.left(end));
        else if (seen.size() > kMaxCommand)
            answer = QByteArrayLiteral("unknown");
        else if (!waited)
            return;
        else if (seen.isEmpty())
            answer = carryOut(QByteArrayLiteral("show"));
        else
            answer = QByteArrayLiteral("unknown");
        *answered = true;
        knockTime->stop();
        // The answer tells the later start that this copy is alive.
        socket->write(answer + '\n');
        socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, socket, [settle] { settle(false); });
    connect(socket, &QLocalSocket::disconnected, socket, [settle] { settle(true); });
    connect(knockTime, &QTimer::timeout, socket, [settle] { settle(true); });
    knockTime->start(kKnockMsecs);
    settle(false);
}

QByteArray SingleInstance::carryOut(const QByteArray &line)
{
    const QByteArray command = line.trimmed();
    if (command == "show") {
        emit activated();
        return QByteArrayLiteral("shown");
    }
    const auto action = m_commands.constFind(command);
    if (action == m_commands.constEnd() || !*action)
        return QByteArrayLiteral("unknown");
    return (*action)();
}

bool SingleInstance::lockHeld() const
{
    const qint64 pid = otherCopyProcess();
    // kill(pid, 0) only asks whether the process exists.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

SingleInstance::Reply SingleInstance::send(const QByteArray &command) const
{
    Reply reply;
    if (m_base.isEmpty())
        return reply;
    // The running copy listens right after taking its lock; a command sent in
    // that very moment is retried until the socket appears.
    const QDeadlineTimer deadline(kAnswerMsecs);
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(command + '\n');
            socket.flush();
            QByteArray answer;
            for (;;) {
                if (socket.bytesAvailable() > 0)
                    answer += socket.read(kMaxCommand + 1 - answer.size());
                if (answer.contains('\n') || answer.size() > kMaxCommand)
                    break;
                // Hanging up without a word is how copies of earlier builds
                // answered.
                if (socket.state() != QLocalSocket::ConnectedState)
                    break;
                // A hung copy keeps the connection open and says nothing.
                if (deadline.hasExpired()) {
                    if (answer.isEmpty()) {
                        reply.delivery = Delivery::NoAnswer;
                        return reply;
                    }
                    break;
                }
                socket.waitForReadyRead(int(deadline.remainingTime()));
            }
            reply.delivery = Delivery::Taken;
            reply.answer = answer.left(answer.indexOf('\n')).trimmed();
            return reply;
        }
        if (!lockHeld())
            return reply;
        QThread::msleep(qMin<qint64>(100, deadline.remainingTime()));
    } while (!deadline.hasExpired());
    reply.delivery = Delivery::NoAnswer;
    return reply;
}

} // namespace kh
