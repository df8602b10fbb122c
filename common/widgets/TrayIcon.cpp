// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include <QCursor>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace kh {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

// How Qt talks to the tray; it decides once, at the process's first icon,
// by the same question TrayHostWatch asks.
enum class TrayPath { Unknown, XEmbed, StatusNotifier };
TrayPath s_path = TrayPath::Unknown;

} // namespace

TrayHostWatch::TrayHostWatch(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected()) {
        // No bus, no host: answered at once, but after the caller connected.
        QMetaObject::invokeMethod(this, [this] { settle(false); }, Qt::QueuedConnection);
        return;
    }
    auto *owner = new QDBusServiceWatcher(kWatcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHostWatch::ownerChanged);
    // A panel may own the watcher a moment before its host registers.
    m_bus.connect(QString(), kWatcherPath, kWatcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                  SLOT(hostsChanged()));
    m_bus.connect(QString(), kWatcherPath, kWatcherService, QStringLiteral("StatusNotifierHostUnregistered"), this,
                  SLOT(hostsChanged()));
    askOwner();
}

void TrayHostWatch::askOwner()
{
    const quint64 question = ++m_question;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("NameHasOwner"));
    call << kWatcherService;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, question](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (question != m_question)
            return;
        const QDBusPendingReply<bool> reply = *w;
        m_owned = !reply.isError() && reply.value();
        if (m_owned)
            askHost();
        else
            settle(false);
    });
}

void TrayHostWatch::askHost()
{
    const quint64 question = ++m_question;
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, question](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (question != m_question)
            return;
        const QDBusPendingReply<QDBusVariant> reply = *w;
        settle(!reply.isError() && reply.value().variant().toBool());
    });
}

void TrayHostWatch::ownerChanged(const QString &, const QString &, const QString &newOwner)
{
    m_owned = !newOwner.isEmpty();
    if (m_owned) {
        askHost();
    } else {
        ++m_question;
        settle(false);
    }
}

void TrayHostWatch::hostsChanged()
{
    if (m_owned)
        askHost();
}

void TrayHostWatch::settle(bool present)
{
    const bool first = !m_known;
    m_known = true;
    if (first || present != m_hostPresent) {
        m_hostPresent = present;
        emit changed();
    }
}

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
            // A StatusNotifierItem host sends one activation per click and
            // no double click: there an activation is the icon's main action.
            if (s_path == TrayPath::StatusNotifier)
                emit activated();
            else
                emit buttonEvent(LeftButton);
            break;
        case QSystemTrayIcon::Context: emit buttonEvent(RightButton); break;
        case QSystemTrayIcon::DoubleClick: emit doubleClicked(); break;
        default: break;
        }
    });

    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The X tray manager is followed through the platform plugin, which
        // Qt's own icon uses to re-embed.
        m_xembedTray = xembedTrayPresent();
        // The plugin's native interface is a QObject; its type is private.
        auto *native = reinterpret_cast<QObject *>(QGuiApplication::platformNativeInterface());
        connect(native, SIGNAL(systemTrayWindowChanged(QScreen *)), this, SLOT(xembedTrayChanged(QScreen *)));
    }
    m_hostWatch = new TrayHostWatch(QDBusConnection::sessionBus(), this);
    connect(m_hostWatch, &TrayHostWatch::changed, this, [this] {
        settlePath();
        updatePresence();
    });
    m_present = m_xembedTray;
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::xembedTrayPresent()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return false;
    xcb_connection_t *connection = x11->connection();
    static const QByteArray name = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool present = owner && owner->owner != XCB_NONE;
    free(owner);
    free(atom);
    return present;
}

void TrayIcon::xembedTrayChanged(QScreen *)
{
    m_xembedTray = xembedTrayPresent();
    updatePresence();
}

void TrayIcon::settlePath()
{
    if (s_path == TrayPath::Unknown)
        s_path = m_hostWatch->hostPresent() ? TrayPath::StatusNotifier : TrayPath::XEmbed;
    // An XEmbed tray would pop the menu up by itself; the programs do it on
    // the button event, after what must come first.
    if (s_path == TrayPath::XEmbed && m_icon->contextMenu())
        m_icon->setContextMenu(nullptr);
    // Asking Qt has its plugin follow the tray manager, which it reports
    // through systemTrayWindowChanged; cheap on this path (no D-Bus).
    if (s_path == TrayPath::XEmbed)
        QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::updatePresence()
{
    bool present = false;
    switch (s_path) {
    case TrayPath::StatusNotifier: present = m_hostWatch->hostPresent(); break;
    case TrayPath::XEmbed: present = m_xembedTray; break;
    case TrayPath::Unknown: present = m_xembedTray || m_hostWatch->hostPresent(); break;
    }
    if (present != m_present) {
        m_present = present;
        emit presenceChanged(present);
    }
}

void TrayIcon::setIcon(const QIcon &icon)
{
    m_icon->setIcon(icon);
}

void TrayIcon::setTip(const QString &tip)
{
    m_tip = tip;
    m_icon->setToolTip(tip);
}

void TrayIcon::setInTray(bool inTray)
{
    m_inTray = inTray;
    m_icon->setVisible(inTray);
}

void TrayIcon::setMenu(QMenu *menu)
{
    // Given before the icon shows, so a host reads it with the icon.
    m_icon->setContextMenu(s_path == TrayPath::XEmbed ? nullptr : menu);
}

void TrayIcon::popUp(QMenu *menu)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // A Wayland popup hangs on a window of the program that the user has
        // just used, but the click was on a bar drawn by another program (a
        // host that sends ContextMenu, as swaybar 1.7 does). Without such a
        // window Qt makes the menu an ordinary top-level window, which a
        // tiling compositor stretches over the whole screen. A fixed size
        // makes compositors float it at its own size instead; no position
        // can be asked for.
        menu->setFixedSize(menu->sizeHint());
    }
    menu->popup(QCursor::pos());
}

bool TrayIcon::menuPoppedByTray() const
{
    // Only Qt's XEmbed icon pops its menu up by itself; a host that draws the
    // menu sends no right button event, and one that sends it draws nothing.
    return s_path != TrayPath::StatusNotifier && m_icon->contextMenu()
           && QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace kh
