#pragma once

#include "alarm/options/MainWindowLink.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;

namespace kh {
class AttenuationPlayer;
class ClickLabel;
class TrayIcon;
} // namespace kh

namespace wakesong {

class AlarmEngine;
class AlarmMenus;
class ClockFace;
class Form6;
class WeekGrid;

// The main window: shows the alarm engine it owns (clock, week grid,
// sounding, current file) and opens every other window of the alarm clock.
// It owns the tray icon and both popup menus, and lives (mostly hidden)
// until the program ends.
class Form1 : public QWidget, public MainWindowLink
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up: creates the options dialog hidden, reads the fade level and
    // the playlist, and asks for a playlist when there is none (modal
    // editor). Called once, after construction.
    void load();

    // The alarm clock this window shows: wake time, fade level, sounding,
    // the player and the timers.
    AlarmEngine *engine = nullptr;

    // The engine's player, shared with the editor (preview) and the
    // full-screen clock (flashing while it plays).
    kh::AttenuationPlayer *MediaPlayer1 = nullptr;

    // The options dialog, created hidden by load() and never destroyed.
    Form6 *form6 = nullptr;

    // Clock text "h:mm:ss AM"; the full-screen clock copies its text().
    QLabel *Label1 = nullptr;

    // Week grid values, filled by the options dialog's day timer with each
    // day's text ("Disabled" for "0").
    kh::ClickLabel *lsun = nullptr;
    kh::ClickLabel *lmon = nullptr;
    kh::ClickLabel *ltue = nullptr;
    kh::ClickLabel *lwen = nullptr;
    kh::ClickLabel *lthu = nullptr;
    kh::ClickLabel *lfri = nullptr;
    kh::ClickLabel *lsat = nullptr;

    // Tray popup menu and the full-screen clock's popup menu.
    QMenu *Mnu = nullptr;
    QMenu *mnurc = nullptr;
    // First item of mnurc, "Exit Full Screen mode": closes the open Form5.
    QAction *MnuExit = nullptr;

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
    // Exit with confirmation.
    void exitWithConfirmation();

    // ---- what the other windows see of this one ----
    QWidget *mainWindow() override { return this; }
    AlarmEngine *alarmEngine() const override { return engine; }
    kh::AttenuationPlayer *player() const override { return MediaPlayer1; }
    QString clockText() const override;
    QMenu *fullScreenMenu() const override { return mnurc; }
    // The week grid's value for a day (1 = Sunday), or null.
    kh::ClickLabel *dayLabel(int weekday) const;

signals:
    // Emitted after the clock text has moved on to a new second.
    void clockTicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildWindow();
    void buildMenus();
    void showSoundingDisplay();
    void showIdleDisplay(const QColor &clockColor);
    void updateTrayTip();
    void clearMissed();

    void showClock();
    void askForPlaylist();

    kh::TrayIcon *cSysTray1 = nullptr;
    ClockFace *m_face = nullptr;
    WeekGrid *m_grid = nullptr;
    AlarmMenus *m_menus = nullptr;

    QPixmap m_background;
    QString m_missed; // the tray tip's report of a missed alarm
};

} // namespace wakesong
