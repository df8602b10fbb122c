#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace kh {

namespace {
QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}
} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_base(QDir(runtimeFolder()).filePath(QStringLiteral("kestrelholm-") + key))
    , m_lock(m_base + QStringLiteral(".lock"))
{
    // A running copy holds its lock for as long as it runs, however long
    // that is; only a lock whose process is gone counts as stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockPath() const
{
    return m_base + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const
{
    return m_base + QStringLiteral(".socket");
}

bool SingleInstance::claim()
{
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError) {
            // A copy that holds the lock but does not answer is still
            // running: a second one would ring or write beside it.
            if (!knock())
                qWarning("Another copy runs (%s) but does not answer.", qPrintable(lockPath()));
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
            socket->disconnectFromServer();
            emit activated();
        }
    });
    m_server->listen(socketPath());
    return true;
}

bool SingleInstance::knock() const
{
    // The running copy listens right after taking its lock; a start in that
    // very moment waits a little for the socket to appear.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(500)) {
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace kh
