// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMenu;
class QWidget;

namespace kh {
class AttenuationPlayer;
} // namespace kh

namespace wakesong {

class AlarmEngine;

// What the options dialog, the playlist editor and the full-screen clock
// need of the main window. The main window implements it; these windows
// know no more of it, so they build before it and without it.
class MainWindowLink
{
public:
    // Parent of the dialogs.
    virtual QWidget *mainWindow() = 0;
    virtual AlarmEngine *alarmEngine() const = 0;
    // The engine's player.
    virtual kh::AttenuationPlayer *player() const = 0;
    // The clock text as the main window shows it.
    virtual QString clockText() const = 0;
    // The popup menu of the full-screen clock.
    virtual QMenu *fullScreenMenu() const = 0;

protected:
    ~MainWindowLink() = default;
};

} // namespace wakesong
