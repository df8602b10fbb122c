// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace kh {

// Desktop notifications over the session bus (org.freedesktop.Notifications).
// Every call is asynchronous: where no session bus or no notification
// service runs, calls fail quietly and nothing waits. The ids handed out
// are this object's own; the server's ids are matched to them when its
// answer arrives, and signals from the server about other programs'
// notifications are ignored.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    struct Action
    {
        QString key;
        QString label;
    };

    explicit DesktopNotifier(QObject *parent = nullptr);
    ~DesktopNotifier() override;

    // Shows a notification; `lasting` keeps it up until withdrawn or
    // answered (an alarm), otherwise the server's own timeout applies.
    // Returns an id for withdraw() and the signals; 0 when no bus exists.
    int notify(const QString &appName, const QString &summary, const QString &body,
               const QList<Action> &actions = {}, bool lasting = false);
    // Takes a notification down; unknown or finished ids are ignored.
    void withdraw(int id);
    // True from notify() until withdrawn, closed by the server, or failed.
    bool isOpen(int id) const { return m_notes.contains(id); }

    // The "Missed alarm" report: wake time and when it was noticed (and the
    // wake time's date when that was another day).
    int notifyMissed(const QString &appName, const QString &wakeText, const QDateTime &noticed,
                     const QDate &wakeDate = QDate());

    static QList<Action> stopAction();
    // A sounding alarm's actions: "Stop", then "Snooze".
    static QList<Action> alarmActions();
    static QString snoozeKey() { return QStringLiteral("snooze"); }

signals:
    // The user chose an action of one of our notifications.
    void actionInvoked(int id, const QString &key);
    // The server took the notification down (expired, dismissed, answered).
    void closed(int id);
    // The server showed it; or no service answered.
    void shown(int id);
    void failed(int id);

private slots:
    void onActionInvoked(uint serverId, const QString &key);
    void onClosed(uint serverId, uint reason);

private:
    struct Note
    {
        uint serverId = 0;
        bool withdrawWhenShown = false;
    };
    // A signal about a server id no note has yet.
    struct Early
    {
        uint serverId = 0;
        QString key;
        bool closed = false;
    };
    void answered(int id, QDBusPendingCallWatcher *watcher);
    void close(uint serverId);
    int idOf(uint serverId) const;
    bool awaitingAnswers() const;
    void keepEarly(const Early &early);
    void replayEarly(int id, uint serverId);

    QHash<int, Note> m_notes;
    // The server's signals reach us before its answer to Notify does: a
    // choice made at once would otherwise be lost. Kept while answers are
    // awaited.
    QList<Early> m_early;
    int m_nextId = 1;
    bool m_listening = false;
};

} // namespace kh
