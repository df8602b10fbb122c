#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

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
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            // A copy that holds the lock but does not answer is still
            // running: a second one would ring or write beside it.
            m_answered = knock();
            return false;
        }
        // No lock can be had at all (an unwritable runtime folder): better
        // to run than to refuse.
        return true;
    }
    // Whatever socket is left belongs to a run that ended without closing it.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit activated();
            // The answer tells the later start that this copy is alive.
            socket->write("shown\n");
            socket->disconnectFromServer();
        }
    });
    m_server->listen(socketPath());
    return true;
}

bool SingleInstance::knock() const
{
    // The running copy listens right after taking its lock; a start in that
    // very moment retries until the socket appears.
    const QDeadlineTimer deadline(kAnswerMsecs);
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(deadline.remainingTime())))
                return true;
            // Hanging up without a word is how copies of earlier builds
            // answered; a hung copy keeps the connection open.
            return socket.state() == QLocalSocket::UnconnectedState;
        }
        QThread::msleep(qMin<qint64>(100, deadline.remainingTime()));
    } while (!deadline.hasExpired());
    return false;
}

} // namespace kh
