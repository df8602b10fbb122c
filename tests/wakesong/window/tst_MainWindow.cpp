// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/wakesong/engine/EngineTestSupport.h"

#include "wakesong/dialogs/FullScreenClock.h"
#include "wakesong/dialogs/OptionsDialog.h"
#include "wakesong/dialogs/PlaylistEditor.h"
#include "wakesong/engine/Playlist.h"
#include "wakesong/engine/WeekTable.h"
#include "wakesong/window/Artwork.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/core/WakeWatch.h"
#include "common/widgets/ClickLabel.h"
#include "common/widgets/TrayIcon.h"

#include "DialogAnswerer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

using namespace enginetest;
using wakesong::MainWindow;
using wakesong::OptionsDialog;

namespace {
// The clock colours the tests expect: black when idle or after silencing from the big label, white
// after silencing from the tray menu or the stop command and while snoozed, green while sounding.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGreen(0, 192, 0);

QLabel *clockLabel(const MainWindow &form)
{
    // Only direct children are searched, so only the main window's own clock label matches, not a
    // label of the same name deeper in its tree.
    return form.findChild<QLabel *>(QStringLiteral("clockLabel"), Qt::FindDirectChildrenOnly);
}

QColor clockColor(const MainWindow &form)
{
    // The colour is read from the label's palette (WindowText), not from style sheets.
    return clockLabel(form)->palette().color(QPalette::WindowText);
}

QAction *menuItem(const MainWindow &form, const char *name)
{
    // Actions are searched recursively, so items inside the tray menu and the full-screen menu are
    // found by name.
    return form.findChild<QAction *>(QLatin1String(name));
}

QWidget *control(const MainWindow &form, const char *name)
{
    // Direct children only, like clockLabel.
    return form.findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

kh::TrayIcon *tray(const MainWindow &form)
{
    return form.findChild<kh::TrayIcon *>(QStringLiteral("trayIcon"));
}

QMenu *trayMenu(const MainWindow &form)
{
    return form.findChild<QMenu *>(QStringLiteral("trayMenu"));
}

OptionsDialog *options(const MainWindow &form)
{
    // The first OptionsDialog found under the window, or null if the window has none.
    return form.findChild<OptionsDialog *>();
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> m_box;
    // Path of a two-second WAV that init writes for every test; it is empty if the write failed.
    QString m_song;

    // The main window loaded with a playlist of one real file and the clock
    // frozen at `now`.
    std::unique_ptr<MainWindow> loaded(const QDateTime &now)
    {
        // The clock is frozen before the window is built, so its start-up already sees `now`.
        kh::Clock::setNow(now);
        // A playlist is written only when the test has not written its own, so tests that prepare
        // a list keep it.
        if (!QFile::exists(m_box->programFile("playlist.sts")))
            m_box->writePlaylist({m_song});
        auto form = std::make_unique<MainWindow>();
        form->load();
        return form;
    }

    // Ticks the clock a second at a time from `from` to `to`, as the real
    // timer does just after each second.
    static void tickThrough(MainWindow &form, const QDateTime &from, const QDateTime &to)
    {
        // The range is inclusive, so from == to gives one tick; e.g. 6:29:59 to 6:30:00 gives two
        // ticks, at .002 of each second.
        for (QDateTime t = from; t <= to; t = t.addSecs(1)) {
            kh::Clock::setNow(t.addMSecs(2));
            // clockTick() is called directly instead of waiting for the real timer, so the frozen
            // clock decides what each tick sees.
            form.alarmEngine()->clockTick();
        }
    }

private slots:
    void init()
    {
        m_box = std::make_unique<Sandbox>();
        // writeWav returns the path, or an empty string on failure. Firing tests check that the
        // player has this file loaded.
        m_song = writeWav(m_box->file("song.wav"), 2.0);
        QVERIFY(!m_song.isEmpty());
    }
    void cleanup()
    {
        m_box.reset();
    }

    void startupReadsFadeAndPlaylistAndStaysIdle()
    {
        // The fade start is stored as text and read back unchanged as "-2000".
        Sandbox::storeFade("-2000");
        QVERIFY(m_box->writePlaylist({"/music/a.mp3", "/music/b, with comma.mp3", "/music/c.ogg"}));
        auto form = loaded(monday(5, 0, 0));
        QCOMPARE(form->alarmEngine()->fadeStart(), QString("-2000"));
        QCOMPARE(form->alarmEngine()->playlist()->entries(), (QStringList{"/music/a.mp3", "/music/b", "with comma.mp3", "/music/c.ogg"}));
        QCOMPARE(form->alarmEngine()->playlist()->currentRow(), -1);
        // Nothing sounds at start-up, so the player's volume is still 0 and not the stored fade
        // start.
        QCOMPARE(form->player()->volume(), 0);
        QVERIFY(!form->alarmEngine()->isSounding());
        QVERIFY(options(*form));
        QVERIFY(!options(*form)->isVisible());
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
        // The idle hint must be visible whenever the window is shown. When the window is hidden
        // its children also report not visible, so the second operand lets the check pass.
        QVERIFY(control(*form, "idleHint")->isVisible() || !form->isVisible());
        // isVisibleTo(form) checks the button's own hidden state whether or not the window itself
        // is on screen.
        QVERIFY(!control(*form, "shutUpButton")->isVisibleTo(form.get()));
        QVERIFY(!menuItem(*form, "shutUpItem")->isVisible());
        QVERIFY(!menuItem(*form, "shutUpLine")->isVisible());
        QCOMPARE(clockLabel(*form)->text(), QString("5:00:00 AM"));
    }

    void emptyPlaylistGivesNoMessageAndAnEmptyList()
    {
        // An empty file, unlike a missing one, raises no message and loads zero entries.
        QVERIFY(writeText(m_box->programFile("playlist.sts"), QByteArray()));
        auto form = loaded(monday(5, 0, 0));
        QCOMPARE(form->alarmEngine()->playlist()->count(), 0);
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    }

    void startupWithoutPlaylistAsksThenOpensTheEditorModally()
    {
        kh::Clock::setNow(monday(5, 0, 0));
        bool windowVisibleAtMessage = true;
        // The handler records whether any top-level widget other than the message box itself is
        // visible when the box appears; the test needs none, so the message comes before the
        // window is shown. It answers Ok.
        khtest::DialogAnswerer::setBoxHandler([&](const khtest::DialogAnswerer::Box &box) {
            windowVisibleAtMessage = false;
            for (QWidget *w : QApplication::topLevelWidgets())
                windowVisibleAtMessage = windowVisibleAtMessage || (w != box.window && w->isVisible());
            return kh::MsgBox::AnswerOk;
        });
        bool editorWasModal = false;
        QString song = m_song;
        // The editor only opens after the message is answered, inside load(), so this callback
        // re-arms itself every 20 ms until the active modal widget is the playlist editor.
        // std::function lets the lambda name itself.
        std::function<void()> closeEditor = [&] {
            auto *editor = qobject_cast<wakesong::PlaylistEditor *>(QApplication::activeModalWidget());
            if (!editor) {
                QTimer::singleShot(20, closeEditor);
                return;
            }
            // Either form of modality counts.
            editorWasModal = editor->isModal() || editor->windowModality() != Qt::NonModal;
            // A song is added to the editor's list before it closes; the later checks show that
            // closing saved the list and the window took it.
            editor->findChild<QListWidget *>("entryList")->addItem(song);
            editor->close();
        };
        // Queued before load(). It can only run once an event loop spins, which here happens
        // inside load(), hence the polling above.
        QTimer::singleShot(0, closeEditor);

        MainWindow form;
        form.load();

        const auto shown = khtest::DialogAnswerer::boxes();
        QCOMPARE(shown.size(), 1);
        // Message text and title are compared exactly as the program shows them.
        QCOMPARE(shown[0].text, QString("It appears you do not have a playlist. Please choose on now."));
        QCOMPARE(shown[0].title, QString("Error - No Playlist."));
        QCOMPARE(shown[0].icon, kh::MsgBox::Exclamation);
        QCOMPARE(shown[0].buttons, kh::MsgBox::Ok);
        QVERIFY(!windowVisibleAtMessage);
        QVERIFY(editorWasModal);
        // The editor saved the list and the main window took it.
        QCOMPARE(form.alarmEngine()->playlist()->entries(), QStringList{m_song});
        QVERIFY(QFile::exists(m_box->programFile("playlist.sts")));
    }

    void withoutATrayTheWindowShowsAtStartup()
    {
        // The offscreen platform has no system tray, so the window must show itself at start-up.
        QVERIFY(!kh::TrayIcon::available()); // offscreen has none
        auto form = loaded(monday(5, 0, 0));
        QVERIFY(form->isVisible());
    }

    void trayTipFollowsTodaysWakeTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("cell");
        // The tray tip shows the stored text as is ("0", or nothing when never set), while the
        // grid cell shows "Disabled" for "0" and stays empty for a day never set.
        QTest::newRow("time") << "6:30:00 AM" << "Wakesong - Alarm set to 6:30:00 AM" << "6:30:00 AM";
        QTest::newRow("disabled") << "0" << "Wakesong - Alarm set to 0" << "Disabled";
        QTest::newRow("never set") << QString() << "Wakesong - Alarm set to " << "";
    }
    void trayTipFollowsTodaysWakeTime()
    {
        QFETCH(QString, stored);
        QFETCH(QString, tip);
        QFETCH(QString, cell);
        if (!stored.isNull())
            Sandbox::storeDay("mon", stored);
        auto form = loaded(monday(5, 0, 0));
        QCOMPARE(form->alarmEngine()->wakeTime(), stored.isNull() ? QString() : stored);
        QCOMPARE(tray(*form)->tip(), tip);
        QCOMPARE(form->findChild<kh::ClickLabel *>("mondayValue")->text(), cell);
        // Setting the wake time updates the tray tip at once, with no tick in between.
        form->alarmEngine()->setWakeTime("7:15:00 AM");
        QCOMPARE(tray(*form)->tip(), QString("Wakesong - Alarm set to 7:15:00 AM"));
    }

    void firesAtTheStoredTime()
    {
        Sandbox::storeDay("mon", "6:30:00 AM");
        Sandbox::storeFade("0");
        // Start at 6:29:58.500. The tick at 6:29:59 must not fire; the tick at 6:30:00.002 must.
        auto form = loaded(monday(6, 29, 58, 500));
        tickThrough(*form, monday(6, 29, 59), monday(6, 29, 59));
        QVERIFY(!form->alarmEngine()->isSounding());
        QCOMPARE(clockLabel(*form)->text(), QString("6:29:59 AM"));
        tickThrough(*form, monday(6, 30, 0), monday(6, 30, 0));
        QCOMPARE(clockLabel(*form)->text(), QString("6:30:00 AM"));
        QVERIFY(form->alarmEngine()->isSounding());
        // Firing starts the playlist at its first entry.
        QCOMPARE(form->alarmEngine()->playlist()->currentRow(), 0);
        QCOMPARE(form->player()->fileName(), m_song);
        QCOMPARE(form->player()->playState(), 2);
        QCOMPARE(clockColor(*form), kGreen);
        QVERIFY(control(*form, "shutUpButton")->isVisible());
        QVERIFY(!control(*form, "idleHint")->isVisible());
        QVERIFY(control(*form, "fadeBar")->isVisible());
        QVERIFY(control(*form, "currentFile")->isVisible());
        QVERIFY(control(*form, "fadeCaption")->isVisible());
        QCOMPARE(qobject_cast<QLineEdit *>(control(*form, "currentFile"))->text(), m_song);
        QVERIFY(menuItem(*form, "shutUpItem")->isVisible());
        QVERIFY(menuItem(*form, "shutUpLine")->isVisible());
        // While sounding, the shut-up item is the first action in the tray menu.
        QCOMPARE(trayMenu(*form)->actions().first(), menuItem(*form, "shutUpItem"));
    }

    void doesNotFire_data()
    {
        QTest::addColumn<QString>("stored");
        // Only the exact form the clock shows fires. A leading zero or a one-digit minute names
        // the same moment, yet never fires.
        QTest::newRow("leading zero typed by hand") << "06:30:00 AM";
        QTest::newRow("day disabled") << "0";
        QTest::newRow("day never set") << QString();
        QTest::newRow("one-digit minute") << "6:3:00 AM";
    }
    void doesNotFire()
    {
        QFETCH(QString, stored);
        if (!stored.isNull())
            Sandbox::storeDay("mon", stored);
        // Tuesday's 6:30 in storage shows that only today's value is consulted.
        Sandbox::storeDay("tue", "6:30:00 AM"); // another day's time is not today's
        auto form = loaded(monday(6, 29, 50));
        // The ticks run from 6:29:51 to 6:30:10, spanning the wake second.
        tickThrough(*form, monday(6, 29, 51), monday(6, 30, 10));
        QVERIFY(!form->alarmEngine()->isSounding());
        QCOMPARE(form->player()->playState(), 6);
        QCOMPARE(clockColor(*form), kBlack);
    }

    void silencingWithinTheMatchingSecondHolds()
    {
        Sandbox::storeDay("mon", "6:30:00 AM");
        auto form = loaded(monday(6, 29, 59, 100));
        // The tick at 6:30:00.002 fires.
        kh::Clock::setNow(monday(6, 30, 0, 2));
        form->alarmEngine()->clockTick();
        QVERIFY(form->alarmEngine()->isSounding());
        kh::Clock::setNow(monday(6, 30, 0, 300));
        QTest::mouseClick(control(*form, "shutUpButton"), Qt::LeftButton);
        QVERIFY(!form->alarmEngine()->isSounding());
        // The rest of the second, and the seconds after it, stay silent.
        for (int ms : {400, 600, 990}) {
            kh::Clock::setNow(monday(6, 30, 0, ms));
            form->alarmEngine()->clockTick();
            form->alarmEngine()->checkTrigger();
        }
        // The following seconds stay silent as well.
        tickThrough(*form, monday(6, 30, 1), monday(6, 30, 5));
        QVERIFY(!form->alarmEngine()->isSounding());
        QCOMPARE(form->player()->playState(), 0);
        QCOMPARE(clockColor(*form), kBlack);
    }

    void lateWakeTime_data()
    {
        // After a jump the alarm still fires up to 600 s late (inclusive), but not at 660 s.
        QTest::addColumn<int>("lateSecs");
        QTest::addColumn<bool>("fires");
        QTest::newRow("4 min late") << 240 << true;
        QTest::newRow("10 min late") << 600 << true;
        QTest::newRow("11 min late") << 660 << false;
    }
    void lateWakeTime()
    {
        QFETCH(int, lateSecs);
        QFETCH(bool, fires);
        Sandbox::storeDay("mon", "6:30:00 AM");
        auto form = loaded(monday(6, 29, 0));
        // Ticks before the wake time, as a running program sees them.
        tickThrough(*form, monday(6, 29, 1), monday(6, 29, 30));
        // The machine slept through the wake time.
        tickThrough(*form, monday(6, 30, 0).addSecs(lateSecs), monday(6, 30, 0).addSecs(lateSecs));
        QCOMPARE(form->alarmEngine()->isSounding(), fires);
    }

    // A missed alarm is told in the tray tip until the next alarm sounds,
    // or until the main window is opened.
    void missedAlarmStaysInTheTrayTip_data()
    {
        QTest::addColumn<bool>("byWindow");
        QTest::newRow("until the window opens") << true;
        QTest::newRow("until the next alarm") << false;
    }
    void missedAlarmStaysInTheTrayTip()
    {
        QFETCH(bool, byWindow);
        // Tuesday has the same time, so the next day has a wake time to show once the missed
        // notice goes.
        Sandbox::storeDay("mon", "6:30:00 AM");
        Sandbox::storeDay("tue", "6:30:00 AM");
        auto form = loaded(monday(6, 29, 0));
        tickThrough(*form, monday(6, 29, 1), monday(6, 29, 3));
        // The machine slept a quarter of an hour past the wake time.
        tickThrough(*form, monday(6, 45, 0), monday(6, 45, 2));
        QVERIFY(!form->alarmEngine()->isSounding());
        // The body is built with the moment of the late tick, 6:45:00.002, as tickThrough set it.
        const QString missed = kh::missedAlarmSummary() + " - "
                               + kh::missedAlarmBody("6:30:00 AM", monday(6, 45, 0, 2));
        QCOMPARE(tray(*form)->tip(), missed);
        // A new day's wake time does not hide it.
        tickThrough(*form, monday(6, 29, 58).addDays(1), monday(6, 29, 59).addDays(1));
        QCOMPARE(tray(*form)->tip(), missed);
        if (byWindow)
            form->showMainWindow();
        else
            tickThrough(*form, monday(6, 30, 0).addDays(1), monday(6, 30, 0).addDays(1));
        // Either way the tip returns to its normal form, with Tuesday's time.
        QCOMPARE(tray(*form)->tip(), QString("Wakesong - Alarm set to 6:30:00 AM"));
    }

    // An alarm that can play no sound is shown: the full-screen clock opens.
    void soundlessAlarmOpensTheFullScreenClock()
    {
        // No wake time is stored; the alarm is started by hand.
        auto form = loaded(monday(6, 0, 0));
        QVERIFY(!wakesong::FullScreenClock::instance());
        form->alarmEngine()->startAlarm();
        // Emitting the audio engine's soundUnavailable signal makes the started alarm soundless.
        emit form->player()->engine().soundUnavailable("No audio output exists.");
        QVERIFY(form->alarmEngine()->soundless());
        QVERIFY(wakesong::FullScreenClock::instance());
        QVERIFY(wakesong::FullScreenClock::instance()->isVisible());
        // Silencing ends the soundless state. unload() removes the full-screen clock so later
        // tests start without an instance.
        form->shutUp(Qt::black);
        QVERIFY(!form->alarmEngine()->soundless());
        wakesong::FullScreenClock::unload();
    }

    void startedAfterTheWakeTimeDoesNotFire()
    {
        Sandbox::storeDay("mon", "6:30:00 AM");
        // Started two minutes after the wake time. Unlike a clock jump seen by a running program
        // (see lateWakeTime), this never fires.
        auto form = loaded(monday(6, 32, 0));
        tickThrough(*form, monday(6, 32, 1), monday(6, 32, 5));
        QVERIFY(!form->alarmEngine()->isSounding());
    }

    void midnightWakeTimeFiresAsTheNewDayBegins()
    {
        // Monday is switched off and Tuesday is set to midnight, written as "12:00:00 AM".
        Sandbox::storeDay("mon", "0");
        Sandbox::storeDay("tue", "12:00:00 AM");
        auto form = loaded(monday(23, 59, 58));
        tickThrough(*form, monday(23, 59, 59), monday(23, 59, 59));
        QCOMPARE(form->alarmEngine()->wakeTime(), QString("0"));
        // The clock's first tick of the new day takes the day's value.
        kh::Clock::setNow(monday(0, 0, 0, 2).addDays(1));
        form->alarmEngine()->clockTick();
        QCOMPARE(form->alarmEngine()->wakeTime(), QString("12:00:00 AM"));
        QVERIFY(form->alarmEngine()->isSounding());
        QCOMPARE(form->alarmEngine()->playlist()->currentRow(), 0);
        // The week table's own day timer a moment later changes nothing.
        QSignalSpy starts(form->player(), &kh::AttenuationPlayer::playStateChanged);
        kh::Clock::setNow(monday(0, 0, 0, 5).addDays(1));
        form->alarmEngine()->week()->dayTick();
        tickThrough(*form, monday(0, 0, 1).addDays(1), monday(0, 0, 2).addDays(1));
        QVERIFY(form->alarmEngine()->isSounding());
        QVERIFY(starts.isEmpty());
    }

    void wakingFromSleepOnALaterDayUsesThatDaysTime_data()
    {
        QTest::addColumn<QString>("tuesday");
        QTest::addColumn<bool>("fires");
        // Only a Tuesday time that fell within the sleep and lies no more than ten minutes before
        // waking (7:02 against 7:05) fires. Monday's 7:00, also passed during the sleep, never
        // does.
        QTest::newRow("Tuesday off") << "0" << false;
        QTest::newRow("Tuesday later") << "9:00:00 AM" << false;
        QTest::newRow("Tuesday never set") << QString() << false;
        QTest::newRow("Tuesday's time passed in sleep") << "7:02:00 AM" << true;
    }
    void wakingFromSleepOnALaterDayUsesThatDaysTime()
    {
        QFETCH(QString, tuesday);
        QFETCH(bool, fires);
        Sandbox::storeDay("mon", "7:00:00 AM");
        if (!tuesday.isNull())
            Sandbox::storeDay("tue", tuesday);
        auto form = loaded(monday(6, 50, 0));
        tickThrough(*form, monday(6, 50, 1), monday(6, 50, 2));
        // Asleep from Monday 6:50 to Tuesday 7:05: the clock ticks first.
        kh::Clock::setNow(monday(7, 5, 0, 2).addDays(1));
        form->alarmEngine()->clockTick();
        QCOMPARE(form->alarmEngine()->wakeTime(), tuesday.isNull() ? QString() : tuesday);
        QCOMPARE(form->alarmEngine()->isSounding(), fires);
    }

    void startedWithinTheWakeSecondSoundsThePlaylist()
    {
        Sandbox::storeDay("mon", "6:30:00 AM");
        Sandbox::storeFade("-2000");
        // Loaded at 6:30:00.300, inside the wake second, so start-up itself fires.
        auto form = loaded(monday(6, 30, 0, 300));
        QVERIFY(form->alarmEngine()->isSounding());
        QCOMPARE(form->alarmEngine()->playlist()->currentRow(), 0);
        QCOMPARE(form->player()->fileName(), m_song);
        QCOMPARE(form->player()->playState(), 2);
        // The playlist song plays, not the fallback tone.
        QVERIFY(!form->player()->isAlarmTone());
        // Playback begins at the stored fade start, -2000, and the fade timer runs.
        QCOMPARE(form->player()->volume(), -2000);
        QVERIFY(form->findChild<QTimer *>("fadeTimer")->isActive());
        QCOMPARE(clockColor(*form), kGreen);
    }

    void changingTodaysTimeToLaterTodayArmsIt()
    {
        // Monday's 6:00 is already past at 6:10. Moving it to 6:10:05 arms it: the ticks at :03
        // and :04 stay silent and :05 fires.
        Sandbox::storeDay("mon", "6:00:00 AM");
        auto form = loaded(monday(6, 10, 0));
        tickThrough(*form, monday(6, 10, 1), monday(6, 10, 2));
        form->alarmEngine()->setWakeTime("6:10:05 AM");
        tickThrough(*form, monday(6, 10, 3), monday(6, 10, 4));
        QVERIFY(!form->alarmEngine()->isSounding());
        tickThrough(*form, monday(6, 10, 5), monday(6, 10, 5));
        QVERIFY(form->alarmEngine()->isSounding());
    }

    void clockTextLandsJustAfterEachSecond()
    {
        // Real clock and real timer here, no frozen time.
        kh::Clock::reset();
        m_box->writePlaylist({m_song});
        MainWindow form;
        form.load();
        QList<int> late;
        // Records the millisecond part of the time at each tick.
        connect(&form, &MainWindow::clockTicked, this, [&] { late << QTime::currentTime().msec(); });
        // Waits up to 5 s for three ticks.
        QTRY_VERIFY_WITH_TIMEOUT(late.size() >= 3, 5000);
        QCOMPARE(clockLabel(form)->text(), kh::timeText(QTime::currentTime()));
        // Each tick lands a few milliseconds after its second; allow a busy
        // machine one slow tick.
        int onTime = 0;
        // Every tick must land within 200 ms of its second, and at least two within 20 ms.
        for (int ms : late) {
            QVERIFY2(ms < 200, qPrintable(QString::number(ms)));
            onTime += ms < 20 ? 1 : 0;
        }
        QVERIFY2(onTime >= 2, qPrintable(QString::number(onTime)));
    }

    void silencing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QColor>("color");
        // Silencing from the big label leaves the clock black; from the tray menu or the stop
        // command it leaves it white.
        QTest::newRow("big label") << "label" << kBlack;
        QTest::newRow("tray menu") << "tray" << kWhite;
        // "wakesong --stop", handed over by a later start: as the tray menu.
        QTest::newRow("stop command") << "command" << kWhite;
    }
    void silencing()
    {
        QFETCH(QString, from);
        QFETCH(QColor, color);
        Sandbox::storeFade("-2000");
        auto form = loaded(monday(6, 0, 0));
        form->alarmEngine()->startAlarm();
        // Each fade step raises the volume by 10 (one step takes -2000 to -1990 in
        // fadeBarPressTellsTheVolume), so 100 steps give -1000.
        for (int i = 0; i < 100; ++i)
            form->alarmEngine()->fadeStep();
        QCOMPARE(form->player()->volume(), -1000);
        if (from == "tray")
            menuItem(*form, "shutUpItem")->trigger();
        else if (from == "command")
            QVERIFY(form->shutUpIfSounding());
        else
            QTest::mouseClick(control(*form, "shutUpButton"), Qt::LeftButton);
        QVERIFY(!form->alarmEngine()->isSounding());
        QCOMPARE(clockColor(*form), color);
        QCOMPARE(form->player()->playState(), 0);
        QVERIFY(!menuItem(*form, "shutUpItem")->isVisible());
        QVERIFY(!menuItem(*form, "shutUpLine")->isVisible());
        QVERIFY(!control(*form, "shutUpButton")->isVisible());
        QVERIFY(control(*form, "idleHint")->isVisible());
        QVERIFY(!control(*form, "fadeBar")->isVisible());
        QVERIFY(!control(*form, "currentFile")->isVisible());
        QVERIFY(!control(*form, "fadeCaption")->isVisible());
        // The fade stops where it stood, with its bar and the entry kept.
        QVERIFY(!form->findChild<QTimer *>("fadeTimer")->isActive());
        QCOMPARE(form->player()->volume(), -1000);
        // The bar shows 1000 for a volume of -1000, i.e. 2000 above the fade start; its maximum is
        // 2000 (see windowLooksAsDesigned).
        QCOMPARE(qobject_cast<QProgressBar *>(control(*form, "fadeBar"))->value(), 1000);
        // The playlist position and the loaded file are kept, not reset.
        QCOMPARE(form->alarmEngine()->playlist()->currentRow(), 0);
        QCOMPARE(form->player()->fileName(), m_song);
        // The clock keeps its colour as the seconds go by.
        tickThrough(*form, monday(6, 0, 1), monday(6, 0, 3));
        QCOMPARE(clockColor(*form), color);
    }

    // "wakesong --stop" with nothing sounding changes nothing.
    void stopCommandWithNothingSounding()
    {
        auto form = loaded(monday(6, 0, 0));
        // State taken before the command, to show that it changes nothing.
        const QColor before = clockColor(*form);
        const bool shown = form->isVisible();
        QVERIFY(!form->shutUpIfSounding());
        QVERIFY(!form->alarmEngine()->isSounding());
        QCOMPARE(clockColor(*form), before);
        QVERIFY(!menuItem(*form, "shutUpItem")->isVisible());
        QCOMPARE(form->isVisible(), shown);
    }

    // "Snooze" (from the notification, or "wakesong --snooze"): silence for
    // ten minutes, then the alarm again from the first entry with the same
    // fade. A clock that jumps over that moment (the machine slept) still
    // rings it at most ten minutes late; later, it is told as missed.
    void snoozeRingsAgainTenMinutesLater_data()
    {
        QTest::addColumn<int>("lateSecs"); // -1: the clock ticks through every second
        QTest::addColumn<bool>("rings");
        QTest::newRow("every second") << -1 << true;
        QTest::newRow("clock jumps 4 min past it") << 240 << true;
        QTest::newRow("clock jumps exactly 10 min past it") << 600 << true;
        QTest::newRow("clock jumps 15 min past it") << 900 << false;
    }
    void snoozeRingsAgainTenMinutesLater()
    {
        QFETCH(int, lateSecs);
        QFETCH(bool, rings);
        Sandbox::storeDay("mon", "6:30:00 AM");
        Sandbox::storeFade("-2000");
        // A second, four-second file. The first entry lasts two seconds, so playback reaches this
        // one while the fade is still rising.
        const QString second = writeWav(m_box->file("second.wav"), 4.0, 660);
        QVERIFY(m_box->writePlaylist({m_song, second}));
        auto form = loaded(monday(6, 29, 58));
        tickThrough(*form, monday(6, 29, 59), monday(6, 30, 0));
        QVERIFY(form->alarmEngine()->isSounding());
        // Snoozed while the second entry plays, part faded in.
        QTRY_COMPARE_WITH_TIMEOUT(form->player()->fileName(), second, 8000);
        QVERIFY(form->player()->volume() > -2000);

        QVERIFY(form->snoozeIfSounding());
        QVERIFY(!form->alarmEngine()->isSounding());
        QVERIFY(form->alarmEngine()->isSnoozed());
        QCOMPARE(form->player()->playState(), 0);
        // The frozen clock still reads 6:30:00.002, so ten minutes on is 6:40:00.
        QCOMPARE(tray(*form)->tip(), QString("Snoozed until 6:40:00 AM"));
        QCOMPARE(clockColor(*form), kWhite);
        QVERIFY(!control(*form, "shutUpButton")->isVisible());
        // The tray menu's "Shut this thing up!!" stays: it calls the snooze off.
        QVERIFY(menuItem(*form, "shutUpItem")->isVisible());

        QSignalSpy started(form->alarmEngine(), &wakesong::AlarmEngine::soundingStarted);
        const QDateTime due = monday(6, 40, 0);
        // `woke` is the due time, or the due time plus lateSecs when the clock jumps.
        const QDateTime woke = lateSecs < 0 ? due : due.addSecs(lateSecs);
        if (lateSecs < 0) {
            // Ticks every second up to 6:39:59: nothing starts early and the tip keeps the snooze
            // notice.
            tickThrough(*form, monday(6, 30, 1), due.addSecs(-1));
            QCOMPARE(started.count(), 0);
            QCOMPARE(tray(*form)->tip(), QString("Snoozed until 6:40:00 AM"));
        } else {
            // A few ticks into the snooze before the clock jumps.
            tickThrough(*form, monday(6, 30, 1), monday(6, 30, 3));
        }
        // Two ticks: at `woke` and one second later.
        tickThrough(*form, woke, woke.addSecs(1));
        QCOMPARE(form->alarmEngine()->isSounding(), rings);
        // The snooze ends whether it rang or was missed.
        QVERIFY(!form->alarmEngine()->isSnoozed());
        if (!rings) {
            QCOMPARE(started.count(), 0);
            // The missed notice uses the snooze's due time and the moment of the late tick.
            QCOMPARE(tray(*form)->tip(), kh::missedAlarmSummary() + " - "
                                             + kh::missedAlarmBody("6:40:00 AM", woke.addMSecs(2)));
            QVERIFY(!menuItem(*form, "shutUpItem")->isVisible());
            return;
        }
        QCOMPARE(started.count(), 1);
        // Ringing again restarts from the first entry, with the fade back at -2000.
        QCOMPARE(form->alarmEngine()->playlist()->currentRow(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(form->player()->fileName(), m_song, 3000);
        QCOMPARE(form->player()->volume(), -2000);
        QVERIFY(form->findChild<QTimer *>("fadeTimer")->isActive());
        QCOMPARE(clockColor(*form), kGreen);
        // The tip returns to today's stored wake time.
        QCOMPARE(tray(*form)->tip(), QString("Wakesong - Alarm set to 6:30:00 AM"));
        QVERIFY(menuItem(*form, "shutUpItem")->isVisible());
    }

    // Stop during the snooze calls it off: from the tray menu, "wakesong
    // --stop", or the notification's "Stop".
    void stoppingCallsTheSnoozeOff_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("tray menu") << "tray";
        QTest::newRow("stop command") << "command";
        QTest::newRow("notification") << "notification";
    }
    void stoppingCallsTheSnoozeOff()
    {
        QFETCH(QString, from);
        // Tuesday's time lets the test check that the next morning still rings.
        Sandbox::storeDay("mon", "6:30:00 AM");
        Sandbox::storeDay("tue", "6:30:00 AM");
        auto form = loaded(monday(6, 29, 58));
        tickThrough(*form, monday(6, 29, 59), monday(6, 30, 0));
        QVERIFY(form->snoozeIfSounding());
        tickThrough(*form, monday(6, 30, 1), monday(6, 30, 3));
        if (from == "tray")
            menuItem(*form, "shutUpItem")->trigger();
        else if (from == "command")
            QVERIFY(form->shutUpIfSounding());
        else
            emit form->alarmEngine()->stopRequested();
        QVERIFY(!form->alarmEngine()->isSnoozed());
        QCOMPARE(tray(*form)->tip(), QString("Wakesong - Alarm set to 6:30:00 AM"));
        QVERIFY(!menuItem(*form, "shutUpItem")->isVisible());
        QCOMPARE(clockColor(*form), kWhite);
        // Ticks across 6:40 show that the called-off snooze never rings.
        tickThrough(*form, monday(6, 39, 58), monday(6, 40, 2));
        QVERIFY(!form->alarmEngine()->isSounding());
        // The next morning rings as usual.
        tickThrough(*form, monday(6, 29, 59).addDays(1), monday(6, 30, 0).addDays(1));
        QVERIFY(form->alarmEngine()->isSounding());
    }

    // "wakesong --snooze" with nothing sounding changes nothing, also while
    // an alarm is snoozed.
    void snoozeCommandWithNothingSounding()
    {
        auto form = loaded(monday(6, 0, 0));
        QVERIFY(!form->snoozeIfSounding());
        QVERIFY(!form->alarmEngine()->isSnoozed());
        QVERIFY(!menuItem(*form, "shutUpItem")->isVisible());
        // With no wake time stored, the tip ends after "set to ".
        QCOMPARE(tray(*form)->tip(), QString("Wakesong - Alarm set to "));
        form->alarmEngine()->startAlarm();
        QVERIFY(form->snoozeIfSounding());
        // Ticks to 6:05. A snooze request while already snoozed returns false and leaves the due
        // time at 6:10.
        tickThrough(*form, monday(6, 0, 1), monday(6, 5, 0));
        QVERIFY(!form->snoozeIfSounding());
        QCOMPARE(form->alarmEngine()->snoozedUntil(), monday(6, 10, 0));
        QCOMPARE(tray(*form)->tip(), QString("Snoozed until 6:10:00 AM"));
    }

    void closeBoxOnlyHides()
    {
        Sandbox::storeDay("mon", "6:30:00 AM");
        auto form = loaded(monday(6, 29, 0));
        form->showMainWindow();
        QVERIFY(form->isVisible());
        // close() returns false: the window only hides, the tray icon stays, and the alarm still
        // fires.
        QVERIFY(!form->close());
        QVERIFY(!form->isVisible());
        QVERIFY(tray(*form)->inTray());
        tickThrough(*form, monday(6, 29, 59), monday(6, 30, 0));
        QVERIFY(form->alarmEngine()->isSounding());
    }

    void exitAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void exitAsksFirst()
    {
        QFETCH(bool, yes);
        auto form = loaded(monday(6, 0, 0));
        form->showMainWindow();
        khtest::DialogAnswerer::setNextAnswer(yes ? kh::MsgBox::AnswerYes : kh::MsgBox::AnswerNo);
        // Chosen from the running program's event loop, as a user does: a Yes
        // ends that loop (0); after a No the test ends it (1). Ending the loop
        // the program's way also leaves later event loops free to run.
        QTimer::singleShot(0, form.get(), [&form] {
            menuItem(*form, "exitItem")->trigger();
            QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
        });
        // exec() returns 0 when Yes ended the loop, and 1 from the test's own exit after No.
        QCOMPARE(QCoreApplication::exec(), yes ? 0 : 1);
        const auto shown = khtest::DialogAnswerer::boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Are you absolutly positive you want to exit Wakesong?"));
        QCOMPARE(shown[0].title, QString("Are you sure you want to exit?"));
        QCOMPARE(shown[0].icon, kh::MsgBox::Question);
        QCOMPARE(shown[0].buttons, kh::MsgBox::YesNo);
        // Yes removes the tray icon and hides the window; No leaves both as they were.
        QCOMPARE(tray(*form)->inTray(), !yes);
        QCOMPARE(form->isVisible(), !yes);
    }

    void menusHoldTheirItemsInOrder()
    {
        auto form = loaded(monday(6, 0, 0));
        // Separators are listed as "-" plus their object name; other items as name=text.
        auto names = [](QMenu *menu) {
            QStringList out;
            for (QAction *a : menu->actions())
                out << (a->isSeparator() ? QStringLiteral("-") + a->objectName() : a->objectName() + "=" + a->text());
            return out;
        };
        QCOMPARE(names(trayMenu(*form)),
                 (QStringList{"shutUpItem=Shut this thing up!!", "-shutUpLine", "showItem=Show Alarm Clock",
                              "goFullScreenItem=Go to Full Screen Mode", "-viewLine", "editItem=Edit Playlist",
                              "optionsItem=Options Menu", "-settingsLine", "aboutItem=About Wakesong", "-aboutLine",
                              "exitItem=Exit Wakesong", "-exitLine"}));
        QCOMPARE(names(form->fullScreenMenu()),
                 (QStringList{"exitFullScreenItem=Exit Full Screen mode", "-exitFullScreenLine",
                              "showOptionsItem=Show Options", "editPlaylistItem=Edit the playlist", "-editPlaylistLine",
                              "viewClockItem=View alarm clock"}));
    }

    void trayMenuShowsItsLinesAsTheAlarmStands()
    {
        Sandbox::storeFade("0");
        auto form = loaded(monday(6, 0, 0));
        auto drawn = [&] {
            QStringList out;
            QMenu *menu = trayMenu(*form);
            for (QAction *a : menu->actions())
                if (!menu->actionGeometry(a).isEmpty())
                    out << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return out;
        };
        // The menu must be shown before its item geometry is computed.
        trayMenu(*form)->popup(QPoint(0, 0));
        QTRY_VERIFY(trayMenu(*form)->isVisible());
        const QStringList idle{"Show Alarm Clock", "Go to Full Screen Mode", "-", "Edit Playlist", "Options Menu", "-",
                               "About Wakesong", "-", "Exit Wakesong", "-"};
        QCOMPARE(drawn(), idle);
        trayMenu(*form)->hide();

        form->alarmEngine()->startAlarm();
        trayMenu(*form)->popup(QPoint(0, 0));
        QTRY_VERIFY(trayMenu(*form)->isVisible());
        // While sounding, the shut-up item and its separator appear above the idle items.
        QCOMPARE(drawn(), (QStringList{"Shut this thing up!!", "-"} + idle));
        trayMenu(*form)->hide();
    }

    void menuItemsOpenTheirWindows()
    {
        auto form = loaded(monday(6, 0, 0));
        form->hide();
        menuItem(*form, "showItem")->trigger();
        QVERIFY(form->isVisible());
        form->hide();
        menuItem(*form, "viewClockItem")->trigger();
        QVERIFY(form->isVisible());
        menuItem(*form, "optionsItem")->trigger();
        QVERIFY(options(*form)->isVisible());
        options(*form)->hide();
        menuItem(*form, "showOptionsItem")->trigger();
        QVERIFY(options(*form)->isVisible());
        options(*form)->hide();

        // Returns the first visible top-level widget whose class inherits `className` (the
        // namespaced name), or null if none is shown.
        auto visibleOf = [](const char *className) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(className))
                    return w;
            return static_cast<QWidget *>(nullptr);
        };
        menuItem(*form, "goFullScreenItem")->trigger();
        QVERIFY(visibleOf("wakesong::FullScreenClock"));
        menuItem(*form, "exitFullScreenItem")->trigger();
        // QTRY because the full-screen clock may close only after further events.
        QTRY_VERIFY(!visibleOf("wakesong::FullScreenClock"));
        // Clicking the full-screen area opens the same full-screen clock.
        QTest::mouseClick(control(*form, "fullScreenArea"), Qt::LeftButton);
        QVERIFY(visibleOf("wakesong::FullScreenClock"));
        menuItem(*form, "exitFullScreenItem")->trigger();
        QTRY_VERIFY(!visibleOf("wakesong::FullScreenClock"));

        menuItem(*form, "aboutItem")->trigger();
        QWidget *about = visibleOf("wakesong::AboutWindow");
        QVERIFY(about);
        about->close();
        // Clicking the idle hint opens the About window too.
        QTest::mouseClick(control(*form, "idleHint"), Qt::LeftButton);
        QVERIFY(visibleOf("wakesong::AboutWindow"));
        visibleOf("wakesong::AboutWindow")->close();

        menuItem(*form, "editItem")->trigger();
        QWidget *editor = visibleOf("wakesong::PlaylistEditor");
        QVERIFY(editor);
        // Opened from the menu the editor is not modal, unlike at start-up without a playlist.
        QVERIFY(!editor->isModal());
        editor->close();
        QTRY_VERIFY(!visibleOf("wakesong::PlaylistEditor"));
        QTest::mouseClick(control(*form, "editArea"), Qt::LeftButton);
        QVERIFY(visibleOf("wakesong::PlaylistEditor"));
        visibleOf("wakesong::PlaylistEditor")->close();
        QTest::mouseClick(control(*form, "optionsArea"), Qt::LeftButton);
        QVERIFY(options(*form)->isVisible());
    }

    void weekGridOpensTheOptionsOnADay_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("singleClick");
        // Monday, Wednesday and Saturday open on a single click; the other days need a double
        // click. The day headers are compared exactly as shown.
        QTest::newRow("Sunday") << "sundayValue" << "Sunday" << false;
        QTest::newRow("Monday") << "mondayValue" << "Monday" << true;
        QTest::newRow("Tuesday") << "tuesdayValue" << "Tuesday" << false;
        QTest::newRow("Wednesday") << "wednesdayValue" << "Wensday" << true;
        QTest::newRow("Thursday") << "thursdayValue" << "Thursday" << false;
        QTest::newRow("Friday") << "fridayValue" << "Friday" << false;
        QTest::newRow("Saturday") << "saturdayValue" << "Saturday" << true;
    }
    void weekGridOpensTheOptionsOnADay()
    {
        QFETCH(QString, label);
        QFETCH(QString, day);
        QFETCH(bool, singleClick);
        // Wednesday is stored as "0", so only its set-time label reads "0"; the other days read
        // empty.
        Sandbox::storeDay("wen", "0");
        auto form = loaded(monday(6, 0, 0));
        auto *cell = form->findChild<kh::ClickLabel *>(label);
        QVERIFY(cell);
        auto *header = options(*form)->findChild<QLabel *>("dayTitle");
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(options(*form)->isVisible(), singleClick);
        if (!singleClick) {
            // After a single click on a double-click day the options stay hidden and the header
            // still shows Sunday.
            QCOMPARE(header->text(), QString("Sunday"));
            QTest::mouseDClick(cell, Qt::LeftButton);
            QVERIFY(options(*form)->isVisible());
        }
        QCOMPARE(header->text(), day);
        QCOMPARE(options(*form)->findChild<QLabel *>("setTimeLabel")->text(), day == "Wensday" ? QString("0") : QString());

        // Every day opens from the keyboard as well, and says which day it is.
        QVERIFY(cell->focusPolicy() & Qt::TabFocus);
        QCOMPARE(cell->accessibleDescription(), day);
        options(*form)->hide();
        // The header is reset to Sunday first, so the key press must change it to the cell's day.
        options(*form)->selectDay(QStringLiteral("Sunday"));
        cell->setFocus();
        // Space on the focused cell opens the options on that day.
        QTest::keyClick(cell, Qt::Key_Space);
        QTRY_VERIFY(options(*form)->isVisible());
        QCOMPARE(header->text(), day);
    }

    void fadeBarPressTellsTheVolume()
    {
        Sandbox::storeFade("-2000");
        auto form = loaded(monday(6, 0, 0));
        form->alarmEngine()->startAlarm();
        // One step from -2000 gives -1990.
        form->alarmEngine()->fadeStep();
        // Pressing the fade bar shows a message with the current volume.
        QTest::mousePress(control(*form, "fadeBar"), Qt::LeftButton);
        const auto shown = khtest::DialogAnswerer::boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("-1990"));
        QCOMPARE(shown[0].title, QString("Wakesong"));
        QCOMPARE(shown[0].buttons, kh::MsgBox::Ok);
    }

    void artworkRenders()
    {
        // Rendered at the window's own size, 436 by 279.
        QVERIFY(!wakesong::Artwork::background(QSize(436, 279)).isNull());
        QVERIFY(!wakesong::Artwork::trayIcon().pixmap(32).isNull());
        const QImage image = wakesong::Artwork::background(QSize(436, 279)).toImage();
        // The clock panel is light, so the black clock text reads on it.
        QVERIFY(qGray(image.pixel(300, 40)) > 128);
    }

    void windowLooksAsDesigned()
    {
        auto form = loaded(monday(6, 0, 0));
        QCOMPARE(form->windowTitle(), QString("Wakesong 1.0 - Kestrelholm Software Div."));
        QCOMPARE(form->size(), QSize(436, 279));
        QCOMPARE(control(*form, "idleHint")->property("text").toString(),
                 QString("If you exit out of this window, the alarm clock will still work. to exit, right click on "
                         "the system tray icon and select exit."));
        QCOMPARE(control(*form, "shutUpButton")->property("text").toString(), QString("CLICK TO SHUT UP!"));
        QCOMPARE(control(*form, "wakeUpBar")->property("text").toString(), QString("Clock Online: Wake up time set to:"));
        // The playlist is never shown in the main window.
        for (const QAbstractItemView *view : form->findChildren<QAbstractItemView *>())
            QVERIFY(!view->isVisible());
        // A maximum of 2000 matches a bar value of 1000 at volume -1000 in the silencing test.
        QCOMPARE(qobject_cast<QProgressBar *>(control(*form, "fadeBar"))->maximum(), 2000);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
