// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace kh {
class TrayIcon;
} // namespace kh

namespace wakesong {

// The tray icon and the two popup menus of the alarm clock: the tray's
// ("Right Click Menu", on a right click) and the full-screen clock's
// ("another right click menu"). They belong to the main window; each item
// says what the user chose through a signal (a double click on the icon, or
// its activation where the tray has no double click, counts as "Show Alarm
// Clock").
class AlarmMenus : public QObject
{
    Q_OBJECT
public:
    explicit AlarmMenus(QWidget *window);

    // "Shut this thing up!!" and the line under it show only while sounding.
    void setSounding(bool sounding);

    kh::TrayIcon *trayIcon() const { return m_trayIcon; }
    // "another right click menu", the full-screen clock's.
    QMenu *fullScreenMenu() const { return m_fullScreenMenu; }

signals:
    void shutUpChosen();
    void showChosen();
    void fullScreenChosen();
    void editChosen();
    void optionsChosen();
    void aboutChosen();
    void exitChosen();
    void exitFullScreenChosen();

private:
    kh::TrayIcon *m_trayIcon = nullptr;
    // "Right Click Menu", the tray's.
    QMenu *m_trayMenu = nullptr;
    QMenu *m_fullScreenMenu = nullptr;
    // "Shut this thing up!!" and the line under it.
    QAction *m_shutUpItem = nullptr;
    QAction *m_shutUpLine = nullptr;
};

} // namespace wakesong
