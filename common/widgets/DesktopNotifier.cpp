// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotifier.h"

#include "common/core/WakeWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace kh {

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent)
    : QObject(parent)
{
}

// Notes still waiting for a server id have nothing to close yet and are left.
DesktopNotifier::~DesktopNotifier()
{
    // A notification of a program that has gone can no longer be answered.
    for (const Note &note : std::as_const(m_notes))
        if (note.serverId)
            close(note.serverId);
}

QList<DesktopNotifier::Action> DesktopNotifier::stopAction()
{
    return {{QStringLiteral("stop"), QStringLiteral("Stop")}};
}

QList<DesktopNotifier::Action> DesktopNotifier::alarmActions()
{
    // "Stop" first, then "Snooze", the order the server is offered them.
    return stopAction() << Action{snoozeKey(), QStringLiteral("Snooze")};
}

int DesktopNotifier::notify(const QString &appName, const QString &summary, const QString &body,
                            const QList<Action> &actions, bool lasting)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // No bus: 0, which no notification gets, since ids start at 1.
    if (!bus.isConnected())
        return 0;
    // Connected once, on the first notify, and kept for this object's life.
    if (!m_listening) {
        // Listening to the service's signals costs one quick question to
        // the bus itself, never to the notification service.
        bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onClosed(uint, uint)));
        m_listening = true;
    }

    // The service takes actions as one flat list: key, label, key, label.
    QStringList flatActions;
    for (const Action &a : actions)
        flatActions << a.key << a.label;
    QVariantMap hints;
    if (lasting) {
        // Urgency 2 is critical; the timeout below is 0 (never expires) for a lasting note, else
        // -1 (the server's default).
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
        hints.insert(QStringLiteral("resident"), true);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface,
                                                       QStringLiteral("Notify"));
    call << appName << uint(0) << QString() << summary << body << flatActions << hints
         << int(lasting ? 0 : -1);

    // The note exists before the call goes out, so withdraw() and isOpen() work at once, before
    // any answer.
    const int id = m_nextId++;
    m_notes.insert(id, Note{});
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, id](QDBusPendingCallWatcher *w) { answered(id, w); });
    return id;
}

int DesktopNotifier::notifyMissed(const QString &appName, const QString &wakeText,
                                  const QDateTime &noticed, const QDate &wakeDate)
{
    return notify(appName, missedAlarmSummary(), missedAlarmBody(wakeText, noticed, wakeDate), {}, true);
}

void DesktopNotifier::answered(int id, QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    QDBusPendingReply<uint> reply = *watcher;
    auto it = m_notes.find(id);
    // The note is already gone; the answer is dropped.
    if (it == m_notes.end())
        return;
    // No service answered: the note is dropped and failed emitted; early signals are kept only
    // while other answers are still awaited.
    if (reply.isError()) {
        m_notes.erase(it);
        if (!awaitingAnswers())
            m_early.clear();
        emit failed(id);
        return;
    }
    const uint serverId = reply.value();
    it->serverId = serverId;
    // Withdrawn before the answer came: closed now, and replay with id 0 just drops any early
    // signals for that server id.
    if (it->withdrawWhenShown) {
        close(serverId);
        m_notes.erase(it);
        replayEarly(0, serverId);
        return;
    }
    // shown comes before replayed actions or closing, so handlers see them in that order.
    emit shown(id);
    replayEarly(id, serverId);
}

bool DesktopNotifier::awaitingAnswers() const
{
    for (const Note &note : m_notes)
        if (!note.serverId)
            return true;
    return false;
}

void DesktopNotifier::keepEarly(const Early &early)
{
    // Only while one of ours has no server id yet; the rest are other programs'.
    constexpr int kMostKept = 64;
    // At most 64 kept; later ones are dropped.
    if (awaitingAnswers() && m_early.size() < kMostKept)
        m_early.append(early);
}

void DesktopNotifier::replayEarly(int id, uint serverId)
{
    // The signals for this server id, taken out of m_early in the order they arrived.
    QList<Early> mine;
    for (auto it = m_early.begin(); it != m_early.end();) {
        if (it->serverId == serverId) {
            mine.append(*it);
            it = m_early.erase(it);
        } else {
            ++it;
        }
    }
    if (!awaitingAnswers())
        m_early.clear();
    // Id 0: they were only to be discarded.
    if (!id)
        return;
    for (const Early &early : std::as_const(mine)) {
        // A handler may have withdrawn it meanwhile.
        if (!m_notes.contains(id))
            return;
        if (early.closed) {
            m_notes.remove(id);
            emit closed(id);
        } else {
            emit actionInvoked(id, early.key);
        }
    }
}

void DesktopNotifier::withdraw(int id)
{
    auto it = m_notes.find(id);
    if (it == m_notes.end())
        return;
    if (!it->serverId) {
        // Still on its way: take it down as soon as the server answers.
        it->withdrawWhenShown = true;
        return;
    }
    close(it->serverId);
    m_notes.erase(it);
}

void DesktopNotifier::close(uint serverId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface,
                                                       QStringLiteral("CloseNotification"));
    call << serverId;
    QDBusConnection::sessionBus().asyncCall(call);
}

int DesktopNotifier::idOf(uint serverId) const
{
    // A server id of 0 means no answer yet and never matches.
    for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it)
        if (it->serverId == serverId && serverId != 0)
            return it.key();
    return 0;
}

void DesktopNotifier::onActionInvoked(uint serverId, const QString &key)
{
    if (const int id = idOf(serverId))
        emit actionInvoked(id, key);
    else
        keepEarly({serverId, key, false});
}

// The close reason is not used; every reason ends the note the same way.
void DesktopNotifier::onClosed(uint serverId, uint)
{
    if (const int id = idOf(serverId)) {
        m_notes.remove(id);
        emit closed(id);
    } else {
        keepEarly({serverId, QString(), true});
    }
}

} // namespace kh
