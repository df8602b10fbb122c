// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AlarmMenus.h"
#include "Artwork.h"
#include "ClockFace.h"
#include "wakesong/engine/AlarmEngine.h"
#include "wakesong/engine/Playlist.h"
#include "WeekGrid.h"

#include "wakesong/dialogs/AboutWindow.h"
#include "wakesong/dialogs/FullScreenClock.h"
#include "wakesong/dialogs/OptionsDialog.h"
#include "wakesong/dialogs/PlaylistEditor.h"
#include "wakesong/engine/AlarmSettings.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/core/Autostart.h"
#include "common/core/Clock.h"
#include "common/core/ProgramFolder.h"
#include "common/core/WakeWatch.h"
#include "common/widgets/Layout.h"
#include "common/widgets/MsgBox.h"
#include "common/widgets/TrayIcon.h"
#include "common/widgets/WindowKit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>

namespace wakesong {

namespace {
const QString kTipPrefix = QStringLiteral("Wakesong - Alarm set to ");
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("MainWindow"));
    buildWindow();
    buildMenus();
    showIdleDisplay(ClockFace::Black);
    m_engine = new AlarmEngine(this);
    m_player = m_engine->player();
    // The current-file box follows the playback position, also while hidden.
    connect(m_engine->playlist(), &Playlist::currentChanged, m_face, &ClockFace::showFile);
    connect(m_engine, &AlarmEngine::ticked, this, &MainWindow::showClock);
    connect(m_engine, &AlarmEngine::wakeTimeChanged, this, &MainWindow::updateTrayTip);
    connect(m_engine, &AlarmEngine::soundingStarted, this, &MainWindow::showSoundingDisplay);
    // Silenced from elsewhere than this window: the clock goes black.
    connect(m_engine, &AlarmEngine::soundingStopped, this, [this] {
        if (m_face->isSounding())
            showIdleDisplay(ClockFace::Black);
    });
    connect(m_engine, &AlarmEngine::volumeChanged, m_face, &ClockFace::showVolume);
    // No tray, no window in sight: the notification's "Stop" silences as the
    // tray menu's item does.
    connect(m_engine, &AlarmEngine::stopRequested, this, [this] { shutUp(ClockFace::White); });
    connect(m_engine, &AlarmEngine::snoozeRequested, this, &MainWindow::snoozeIfSounding);
    connect(m_engine, &AlarmEngine::snoozeChanged, this, &MainWindow::showSnooze);
    // An alarm that cannot be heard is to be seen.
    connect(m_engine, &AlarmEngine::soundlessAlarm, this, &MainWindow::showFullScreenClock);
    connect(m_engine, &AlarmEngine::alarmMissed, this,
            [this](const QString &wakeText, const QDateTime &noticed, const QDate &wakeDate) {
        m_missed = kh::missedAlarmSummary() + QStringLiteral(" - ")
                   + kh::missedAlarmBody(wakeText, noticed, wakeDate);
        updateTrayTip();
    });
    connect(m_engine, &AlarmEngine::dayValueChanged, m_grid, &WeekGrid::showDay);
}

MainWindow::~MainWindow()
{
    // The options dialog reaches back into this window; it goes first.
    delete m_optionsDialog;
    m_optionsDialog = nullptr;
}

void MainWindow::buildWindow()
{
    setWindowTitle(QStringLiteral("Wakesong 1.0 - Kestrelholm Software Div."));
    setFixedSize(kh::sizeUnits(6540, 4185));
    m_background = Artwork::background(size());
    kh::paintBlack(this);

    m_face = new ClockFace(this);
    connect(m_face, &ClockFace::editClicked, this, &MainWindow::showEditor);
    connect(m_face, &ClockFace::optionsClicked, this, &MainWindow::showOptions);
    connect(m_face, &ClockFace::fullScreenClicked, this, &MainWindow::showFullScreenClock);
    connect(m_face, &ClockFace::aboutClicked, this, &MainWindow::showAbout);
    connect(m_face, &ClockFace::shutUpClicked, this, [this] { shutUp(ClockFace::Black); });
    connect(m_face, &ClockFace::fadeBarPressed, this, [this] {
        kh::MsgBox::show(this, QString::number(m_player->volume()), QStringLiteral("Wakesong"));
    });

    m_grid = new WeekGrid(this);
    connect(m_grid, &WeekGrid::dayChosen, this, &MainWindow::showOptionsOnDay);

    m_face->buildBottom();
}

void MainWindow::buildMenus()
{
    m_menus = new AlarmMenus(this);
    connect(m_menus, &AlarmMenus::shutUpChosen, this, [this] { shutUp(ClockFace::White); });
    connect(m_menus, &AlarmMenus::showChosen, this, &MainWindow::showMainWindow);
    // A tray that goes away (a panel restarting) leaves the window as the way in.
    connect(m_menus->trayIcon(), &kh::TrayIcon::presenceChanged, this, [this](bool present) {
        if (!present && !isVisible())
            showMainWindow();
    });
    connect(m_menus, &AlarmMenus::fullScreenChosen, this, &MainWindow::showFullScreenClock);
    connect(m_menus, &AlarmMenus::editChosen, this, &MainWindow::showEditor);
    connect(m_menus, &AlarmMenus::optionsChosen, this, &MainWindow::showOptions);
    connect(m_menus, &AlarmMenus::aboutChosen, this, &MainWindow::showAbout);
    connect(m_menus, &AlarmMenus::exitChosen, this, &MainWindow::exitWithConfirmation);
    connect(m_menus, &AlarmMenus::exitFullScreenChosen, this, [] { FullScreenClock::unload(); });
}

void MainWindow::load()
{
    m_optionsDialog = new OptionsDialog(this);
    // The week first, so today's wake time is known before the clock runs.
    m_engine->load(AlarmSettings::readFade());
    QDir::setCurrent(kh::ProgramFolder::currentFolder());
    m_menus->trayIcon()->setInTray(true);
    const bool havePlaylist = m_engine->playlist()->load();

    // The clock starts only now, so an alarm due this very second finds the
    // fade level and the playlist in place and is not reset to idle; it
    // runs on while the editor below asks for a playlist.
    m_engine->startClock();

    if (!havePlaylist)
        askForPlaylist();

    // Without a notification area the window is the only way in.
    if (!kh::TrayIcon::available())
        showMainWindow();
}

void MainWindow::askForPlaylist()
{
    kh::MsgBox::show(this, QStringLiteral("It appears you do not have a playlist. Please choose on now."),
                     QStringLiteral("Error - No Playlist."), kh::MsgBox::Exclamation, kh::MsgBox::Ok);
    PlaylistEditor::showModal(this);
}

void MainWindow::clearMissed()
{
    if (!m_missed.isEmpty()) {
        m_missed.clear();
        updateTrayTip();
    }
}

void MainWindow::updateTrayTip()
{
    // A missed alarm is told until the next one sounds or the window is seen.
    const QString tip = m_engine->isSnoozed() ? m_engine->snoozeText()
                        : m_missed.isEmpty() ? kTipPrefix + m_engine->wakeTime()
                                             : m_missed;
    kh::TrayIcon *tray = m_menus->trayIcon();
    if (tray->tip() != tip)
        tray->setTip(tip);
}

QString MainWindow::clockText() const
{
    return m_face->clockText();
}

QMenu *MainWindow::fullScreenMenu() const
{
    return m_menus->fullScreenMenu();
}

void MainWindow::showClock()
{
    m_face->showClock(kh::timeText(kh::Clock::time()));
    emit clockTicked();
}

void MainWindow::showSoundingDisplay()
{
    clearMissed();
    m_menus->setSounding(true);
    m_face->showSounding();
}

void MainWindow::showIdleDisplay(const QColor &clockColor)
{
    m_menus->setSounding(m_engine && m_engine->isSnoozed());
    m_face->showIdle(clockColor);
}

void MainWindow::showSnooze()
{
    // "Shut this thing up!!" stays while snoozed: it calls the snooze off.
    m_menus->setSounding(m_engine->isSounding() || m_engine->isSnoozed());
    updateTrayTip();
}

void MainWindow::shutUp(const QColor &clockColor)
{
    showIdleDisplay(clockColor);
    m_engine->silence();
}

bool MainWindow::shutUpIfSounding()
{
    if (!m_engine->isSounding() && !m_engine->isSnoozed())
        return false;
    shutUp(ClockFace::White);
    return true;
}

bool MainWindow::snoozeIfSounding()
{
    if (!m_engine->isSounding())
        return false;
    // Silenced as from the tray: the clock goes white until it rings again.
    showIdleDisplay(ClockFace::White);
    return m_engine->snooze();
}

void MainWindow::showMainWindow()
{
    clearMissed();
    kh::bringToFront(this);
}

void MainWindow::showOptions()
{
    if (!m_optionsDialog)
        return;
    kh::bringToFront(m_optionsDialog);
}

void MainWindow::showOptionsOnDay(int weekday)
{
    showOptions();
    const QStringList &names = AlarmSettings::dayNames();
    if (m_optionsDialog && weekday >= 1 && weekday <= names.size())
        m_optionsDialog->selectDay(names.at(weekday - 1));
}

void MainWindow::showEditor()
{
    PlaylistEditor::showModeless(this);
}

void MainWindow::showFullScreenClock()
{
    FullScreenClock::open(this);
}

void MainWindow::showAbout()
{
    AboutWindow::open();
}

void MainWindow::exitWithConfirmation()
{
    // Over the full-screen clock when it is open: a full-screen window hides
    // the others, and on Wayland the compositor keeps only windows that
    // belong to it in front, so the question would wait unseen behind it.
    QWidget *owner = FullScreenClock::instance() ? static_cast<QWidget *>(FullScreenClock::instance()) : this;
    const auto answer = kh::MsgBox::show(owner, QStringLiteral("Are you absolutly positive you want to exit Wakesong?"),
                                         QStringLiteral("Are you sure you want to exit?"), kh::MsgBox::Question,
                                         kh::MsgBox::YesNo);
    if (answer != kh::MsgBox::AnswerYes)
        return;
    kh::Autostart::thisProgram(QStringLiteral("Wakesong")).disable();
    m_menus->trayIcon()->setInTray(false);
    close();
    // Ends every event loop, the menu's and the main one: nothing more runs.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The alarm must keep working: closing only hides the window.
    event->ignore();
    hide();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    WeekGrid::paintLines(painter);
}

} // namespace wakesong
