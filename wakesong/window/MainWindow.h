// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wakesong/dialogs/MainWindowLink.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QMenu;

namespace kh {
class AttenuationPlayer;
} // namespace kh

namespace wakesong {

class AlarmEngine;
class AlarmMenus;
class ClockFace;
class OptionsDialog;
class WeekGrid;

// The main window: shows the alarm engine it owns (clock, week grid,
// sounding, current file) and opens every other window of the alarm clock.
// It owns the tray icon and both popup menus, and lives (mostly hidden)
// until the program ends.
class MainWindow : public QWidget, public MainWindowLink
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up: creates the options dialog hidden, has the engine read the
    // week, the fade level and the playlist, and asks for a playlist when
    // there is none (modal editor). Called once, after construction.
    void load();

    // ---- windows reached from menus, click areas and the grid ----
    void showMainWindow();
    void showOptions();
    // Opens the options dialog with the given day selected (1 = Sunday).
    void showOptionsOnDay(int weekday);
    void showEditor();
    void showFullScreenClock();
    void showAbout();

    // Silences the alarm; `clockColor` is the colour the clock keeps.
    void shutUp(const QColor &clockColor);
    // Silences a sounding alarm, or calls off a snoozed one, as the tray
    // menu's "Shut this thing up!!" does; false, changing nothing, when
    // nothing sounds and nothing is snoozed.
    bool shutUpIfSounding();
    // Snoozes a sounding alarm as its notification's "Snooze" does; false,
    // changing nothing, when nothing sounds.
    bool snoozeIfSounding();
    // Exit with confirmation.
    void exitWithConfirmation();

    // ---- what the other windows see of this one ----
    QWidget *mainWindow() override { return this; }
    // The alarm clock this window shows: the week and today's wake time,
    // the fade level, the playlist, sounding, the player and the timers.
    AlarmEngine *alarmEngine() const override { return m_engine; }
    // The engine's player, shared with the editor (preview) and the
    // full-screen clock (flashing while it plays).
    kh::AttenuationPlayer *player() const override { return m_player; }
    QString clockText() const override;
    QMenu *fullScreenMenu() const override;

signals:
    // Emitted after the clock text has moved on to a new second.
    void clockTicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    AlarmEngine *m_engine = nullptr;
    kh::AttenuationPlayer *m_player = nullptr;
    void buildWindow();
    void buildMenus();
    void showSoundingDisplay();
    void showIdleDisplay(const QColor &clockColor);
    void showSnooze();
    void updateTrayTip();
    void clearMissed();

    void showClock();
    void askForPlaylist();

    // The options dialog, created hidden by load() and never destroyed.
    OptionsDialog *m_optionsDialog = nullptr;
    ClockFace *m_face = nullptr;
    WeekGrid *m_grid = nullptr;
    AlarmMenus *m_menus = nullptr;

    QPixmap m_background;
    QString m_missed; // the tray tip's report of a missed alarm
};

} // namespace wakesong
