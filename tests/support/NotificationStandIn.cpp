// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationStandIn.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

// The server process is stopped along with the object, so a test that never calls stop() still
// does not leave it running.
NotificationStandIn::~NotificationStandIn()
{
    stop();
}

bool NotificationStandIn::start()
{
    // A second call while the process runs launches nothing new and only waits for the name again.
    // The script comes from KH_NOTIFICATION_SERVER and gets this instance's record path as its
    // argument, so record() reads what this server wrote.
    if (m_server.state() == QProcess::NotRunning) {
        m_server.start(QStringLiteral("/usr/bin/python3"),
                       {qEnvironmentVariable("KH_NOTIFICATION_SERVER"), recordPath()});
    }
    // The bus is polled every 20 ms for up to ten seconds, with events handled in between. It is
    // asked once more after the loop, so a name taken at the last moment still counts.
    const QDeadlineTimer deadline(10000);
    while (!serviceUp() && !deadline.hasExpired())
        QTest::qWait(20);
    return serviceUp();
}

void NotificationStandIn::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // terminate() only asks the process to end; waitForFinished gives it up to five seconds.
    m_server.terminate();
    m_server.waitForFinished(5000);
}

QStringList NotificationStandIn::record() const
{
    QFile file(recordPath());
    // A record that cannot be opened, for instance one not yet written, reads as no lines. Empty
    // lines, including the one after the final newline, are dropped.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void NotificationStandIn::clearRecord()
{
    QFile::remove(recordPath());
}

bool NotificationStandIn::serviceUp()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // A bus that is not connected counts as no service, before its interface is asked.
    return bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));
}

void NotificationStandIn::invokeAction(uint serverId, const QString &key)
{
    // The call goes to the server's own interface, not the notification interface, at the usual
    // service name and path.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.kestrelholm.NotificationStandIn"), QStringLiteral("InvokeAction"));
    call << serverId << key;
    QDBusConnection::sessionBus().call(call);
}

void NotificationStandIn::waitForServer()
{
    // The reply is awaited and thrown away. Because the server takes calls in order, its arrival
    // means every earlier call has been taken.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetServerInformation")));
}
