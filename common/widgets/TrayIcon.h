// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;
class QScreen;
class QSystemTrayIcon;

namespace kh {

// Whether a StatusNotifierItem host is on a session bus: the watcher's name
// has an owner and the watcher reports a registered host. Asked without
// waiting and followed as panels come and go.
class TrayHostWatch : public QObject
{
    Q_OBJECT
public:
    explicit TrayHostWatch(const QDBusConnection &bus, QObject *parent = nullptr);

    // False until the first answer, and on a connection that is not open.
    bool known() const { return m_known; }
    bool hostPresent() const { return m_hostPresent; }

signals:
    // Emitted on the first answer and whenever the presence turns.
    void changed();

private slots:
    void ownerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);
    void hostsChanged();

private:
    void askOwner();
    void askHost();
    void settle(bool present);

    QDBusConnection m_bus;
    bool m_known = false;
    bool m_hostPresent = false;
    bool m_owned = false;
    // Answers to questions overtaken by a newer one are dropped.
    quint64 m_question = 0;
};

// The notification-area icon: an icon, a tip, a menu, and the pointer
// notifications the programs use.
//
// A tray speaks one of two ways, and the one in use is fixed for the process
// (Qt picks it at its first tray icon): an XEmbed tray holds a window of ours
// and passes on each press and double click; a StatusNotifierItem host draws
// the icon and the exported menu itself and sends only "activate".
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // A press on the icon; the values are the tray control's button codes.
    enum Button { LeftButton = 1, RightButton = 2 };
    Q_ENUM(Button)

    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    // Whether a tray exists right now (asks the system; for start-up).
    static bool available();

    void setIcon(const QIcon &icon);
    void setTip(const QString &tip);
    QString tip() const { return m_tip; }
    // Shows or removes the icon.
    void setInTray(bool inTray);
    bool inTray() const { return m_inTray; }

    // The icon's menu. A host that draws menus gets it exported; elsewhere
    // the program pops it up on the right button event itself.
    void setMenu(QMenu *menu);
    // Whether the tray popped the menu up by itself at this right button
    // event, so the program must not.
    bool menuPoppedByTray() const;
    // Pops `menu` up at the pointer, as the program does on the right button
    // event when the tray did not. On Wayland it shows as a small window of
    // its own (see the definition).
    static void popUp(QMenu *menu);

    // Whether a tray holds the icon now; follows trays that come and go.
    bool present() const { return m_present; }

signals:
    void buttonEvent(kh::TrayIcon::Button button);
    void doubleClicked();
    // A host without pointer events asked for the icon's main action.
    void activated();
    void presenceChanged(bool present);

private slots:
    void xembedTrayChanged(QScreen *screen);

private:
    void settlePath();
    void updatePresence();
    static bool xembedTrayPresent();

    QSystemTrayIcon *m_icon = nullptr;
    TrayHostWatch *m_hostWatch = nullptr;
    QString m_tip;
    bool m_inTray = false;
    bool m_present = false;
    bool m_xembedTray = false;
};

} // namespace kh
