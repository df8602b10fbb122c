// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmMenus.h"

#include "Artwork.h"

#include "common/widgets/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace wakesong {

AlarmMenus::AlarmMenus(QWidget *window)
    : QObject(window)
{
    setObjectName(QStringLiteral("AlarmMenus"));
    // An empty caption makes a separator. Every action, separators included, gets an object name
    // so it can be found by that name.
    auto item = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *action = caption.isEmpty() ? menu->addSeparator() : menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    // Ties an action's triggered signal to one of this class's argument-free signals, so each
    // choice leaves as a signal.
    auto chose = [this](QAction *action, void (AlarmMenus::*signal)()) {
        connect(action, &QAction::triggered, this, signal);
    };
    // Parented to the window, which owns it and frees it.
    m_trayMenu = new QMenu(QStringLiteral("Right Click Menu"), window);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    // Its last line is a separator, and it is drawn.
    m_trayMenu->setSeparatorsCollapsible(false);
    // This item and the separator after it come first; setSounding() shows or hides both together.
    m_shutUpItem = item(m_trayMenu, "shutUpItem", QStringLiteral("Shut this thing up!!"));
    m_shutUpLine = item(m_trayMenu, "shutUpLine", QString());
    chose(m_shutUpItem, &AlarmMenus::shutUpChosen);
    // The order of these calls is the order of the items in the menu.
    chose(item(m_trayMenu, "showItem", QStringLiteral("Show Alarm Clock")), &AlarmMenus::showChosen);
    chose(item(m_trayMenu, "goFullScreenItem", QStringLiteral("Go to Full Screen Mode")), &AlarmMenus::fullScreenChosen);
    item(m_trayMenu, "viewLine", QString());
    chose(item(m_trayMenu, "editItem", QStringLiteral("Edit Playlist")), &AlarmMenus::editChosen);
    chose(item(m_trayMenu, "optionsItem", QStringLiteral("Options Menu")), &AlarmMenus::optionsChosen);
    item(m_trayMenu, "settingsLine", QString());
    chose(item(m_trayMenu, "aboutItem", QStringLiteral("About Wakesong")), &AlarmMenus::aboutChosen);
    item(m_trayMenu, "aboutLine", QString());
    chose(item(m_trayMenu, "exitItem", QStringLiteral("Exit Wakesong")), &AlarmMenus::exitChosen);
    // A trailing separator, which stays visible because collapsing was switched off above.
    item(m_trayMenu, "exitLine", QString());

    // A separate menu, also owned by the window, for the full-screen clock.
    m_fullScreenMenu = new QMenu(QStringLiteral("another right click menu"), window);
    m_fullScreenMenu->setObjectName(QStringLiteral("fullScreenMenu"));
    chose(item(m_fullScreenMenu, "exitFullScreenItem", QStringLiteral("Exit Full Screen mode")),
          &AlarmMenus::exitFullScreenChosen);
    item(m_fullScreenMenu, "exitFullScreenLine", QString());
    // These reuse optionsChosen and editChosen, so both menus lead to the same handlers.
    chose(item(m_fullScreenMenu, "showOptionsItem", QStringLiteral("Show Options")), &AlarmMenus::optionsChosen);
    chose(item(m_fullScreenMenu, "editPlaylistItem", QStringLiteral("Edit the playlist")), &AlarmMenus::editChosen);
    item(m_fullScreenMenu, "editPlaylistLine", QString());
    chose(item(m_fullScreenMenu, "viewClockItem", QStringLiteral("View alarm clock")), &AlarmMenus::showChosen);

    m_trayIcon = new kh::TrayIcon(window);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setIcon(Artwork::trayIcon());
    m_trayIcon->setTip(QStringLiteral("Wakesong 1.0"));
    m_trayIcon->setMenu(m_trayMenu);
    // The menu is popped up here only when the tray has not already shown it itself, so a right
    // click never opens it twice.
    connect(m_trayIcon, &kh::TrayIcon::buttonEvent, this, [this](kh::TrayIcon::Button button) {
        if (button == kh::TrayIcon::RightButton && !m_trayIcon->menuPoppedByTray())
            kh::TrayIcon::popUp(m_trayMenu);
    });
    // A double click and an activation both count as "Show Alarm Clock".
    connect(m_trayIcon, &kh::TrayIcon::doubleClicked, this, &AlarmMenus::showChosen);
    // A host with no double click sends one activation per click.
    connect(m_trayIcon, &kh::TrayIcon::activated, this, &AlarmMenus::showChosen);
}

// Item and separator are switched together, so the menu never shows a lone line with no item above
// it.
void AlarmMenus::setSounding(bool sounding)
{
    m_shutUpItem->setVisible(sounding);
    m_shutUpLine->setVisible(sounding);
}

} // namespace wakesong
