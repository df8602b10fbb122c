// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The stand-in desktop notification service of tests/e2e
// ($KH_NOTIFICATION_SERVER), run on the test's session bus. It writes each
// call it takes as a line of its record: "notify\tID\t...", "close\tID".
class NotificationStandIn
{
public:
    ~NotificationStandIn();

    // Starts it unless it runs; true once it holds the service's name.
    bool start();
    void stop();
    // Its record so far, a line a call.
    QStringList record() const;
    // Forgets the record so far.
    void clearRecord();

    // Whether anyone holds the notification service's name on the session bus.
    static bool serviceUp();
    // The user chooses the action `key` of the notification the service
    // numbered `serverId`.
    static void invokeAction(uint serverId, const QString &key);
    // Returns once every call sent to the service before has been taken
    // (it takes them in order).
    static void waitForServer();

private:
    QString recordPath() const { return m_dir.filePath(QStringLiteral("record")); }

    QTemporaryDir m_dir;
    QProcess m_server;
};
