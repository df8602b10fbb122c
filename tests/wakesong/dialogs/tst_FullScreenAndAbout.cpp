// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsTestSupport.h"

#include "wakesong/dialogs/AboutWindow.h"
#include "wakesong/dialogs/FullScreenClock.h"
#include "wakesong/dialogs/OptionsArt.h"
#include "wakesong/window/MainWindow.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/widgets/Layout.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace wakesong;

// Qt Test fixture for the full-screen clock and the about window; each test function gets a new
// sandbox and MainWindow from init(), while the song file is made once for the whole run.
class TestFullScreenAndAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOverTheWholeScreenInNormalColours();
    void followsTheMainClockAndGrowsToTheRight();
    void noFlashingWhileNothingPlays();
    void flashesEveryTickWhilePlaying();
    void stoppingInTheSwappedPhaseKeepsIt();
    void rightClickOnBackgroundOpensTheMenu();
    void menuKeyOpensTheMenu();
    void exitFromTheMenuDestroysIt();

    void aboutShowsItsTextsAndOkCloses();
    void aboutArtworkRenders();

private:
    // The Window role of the clock's palette is the colour the flash swaps, so the tests read it
    // to tell which phase is showing.
    QColor background(FullScreenClock *clock) const { return clock->palette().color(QPalette::Window); }
    // Searches recursively under the full-screen clock, unlike mainClock(), which must not
    // descend.
    QLabel *timeLabel(FullScreenClock *clock) const { return clock->findChild<QLabel *>(QStringLiteral("clockLabel")); }
    // The main window's own clock, which the full-screen clock copies.
    QLabel *mainClock() const
    {
        // Direct children only, so a deeper widget also named "clockLabel" is never matched in
        // place of the main window's own label.
        return m_mainWindow->findChild<QLabel *>(QStringLiteral("clockLabel"), Qt::FindDirectChildrenOnly);
    }
    // Waits for `count` more ticks of the clock's own timer.
    void waitTicks(FullScreenClock *clock, int count);
    // Hides the main window's full-screen menu if it is showing, so a popup never lasts into the
    // next step or test.
    void closeMenu();

    // Holds the generated WAV for the whole run and is removed when the fixture object is
    // destroyed.
    QTemporaryDir m_media;
    // Path returned by writeWav; initTestCase treats an empty path as failure.
    QString m_song;
    // Recreated in init() and released in cleanup() only after every window is gone.
    std::unique_ptr<OptionsSandbox> m_box;
    // Owned by the fixture through a raw pointer: made in init(), deleted and nulled in cleanup().
    MainWindow *m_mainWindow = nullptr;
};

// Runs once before all test functions, so the audio file is written a single time and shared by
// the playing tests.
void TestFullScreenAndAbout::initTestCase()
{
    m_song = writeWav(m_media.filePath(QStringLiteral("long.wav")), 10.0);
    QVERIFY(!m_song.isEmpty());
}

void TestFullScreenAndAbout::init()
{
    // The sandbox is made before the window, and cleanup() releases them in the reverse order.
    m_box.reset(new OptionsSandbox);
    m_mainWindow = new MainWindow;
}

void TestFullScreenAndAbout::cleanup()
{
    // The menu belongs to the main window, so it is hidden while m_mainWindow still points to a
    // live object.
    closeMenu();
    // The singletons are deleted before the main window they were opened with; instance()
    // returning null means the window was never opened or has already gone.
    if (FullScreenClock *clock = FullScreenClock::instance())
        delete clock;
    if (AboutWindow *about = AboutWindow::instance())
        delete about;
    delete m_mainWindow;
    m_mainWindow = nullptr;
    m_box.reset();
}

void TestFullScreenAndAbout::closeMenu()
{
    // The null check keeps this harmless if it runs when no main window exists.
    if (m_mainWindow && m_mainWindow->fullScreenMenu()->isVisible())
        m_mainWindow->fullScreenMenu()->hide();
}

void TestFullScreenAndAbout::waitTicks(FullScreenClock *clock, int count)
{
    // Ticks are counted from the timer's timeout signal rather than by sleeping, so the wait
    // follows the clock's own timing.
    auto *timer = clock->findChild<QTimer *>(QStringLiteral("flashTimer"));
    QVERIFY(timer);
    int ticks = 0;
    // The lambda captures a local counter by reference, and the connection uses this fixture as
    // its context.
    const QMetaObject::Connection c = connect(timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    // Only timeouts after the connect count, so `count` means more ticks from now; the condition
    // is polled with the event loop running for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= count, 5000);
    // Disconnecting is required: otherwise the lambda would keep writing to `ticks` after this
    // frame has returned.
    disconnect(c);
}

void TestFullScreenAndAbout::opensOverTheWholeScreenInNormalColours()
{
    // The main clock is set before opening so the checks show the text copied at open time.
    mainClock()->setText(QStringLiteral("6:30:00 AM"));
    FullScreenClock *clock = FullScreenClock::open(m_mainWindow);
    QVERIFY(clock->isVisible());
    QCOMPARE(clock->windowTitle(), QStringLiteral("Full Screen Clock."));
    QVERIFY(clock->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(clock->geometry(), QGuiApplication::primaryScreen()->geometry());
    QVERIFY(clock->isFullScreen());
    QCOMPARE(background(clock), QColor(Qt::black));
    QCOMPARE(clock->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(!clock->isInverted());
    QCOMPARE(timeLabel(clock)->text(), QStringLiteral("6:30:00 AM"));
    // Centred across, and 400 layout units above the middle.
    QLabel *label = timeLabel(clock);
    // A tolerance of one pixel allows for integer halving: a label 301 wide at x 810 in a
    // 1920-wide window gives 810 + 150 − 960 = 0, but rounding can leave it off by one.
    QVERIFY(qAbs(label->x() + label->width() / 2 - clock->width() / 2) <= 1);
    QCOMPARE(label->y(), clock->height() / 2 - label->height() / 2 - kh::px(400));
    // The flash timer already runs when nothing is playing; noFlashingWhileNothingPlays shows that
    // its ticks then change nothing.
    auto *timer = clock->findChild<QTimer *>(QStringLiteral("flashTimer"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 500);
    // A second opening shows the same window.
    QCOMPARE(FullScreenClock::open(m_mainWindow), clock);
}

// The new text is one character longer; the left edge stays put while the width grows, so the
// label is anchored on its left and is not re-centred.
void TestFullScreenAndAbout::followsTheMainClockAndGrowsToTheRight()
{
    mainClock()->setText(QStringLiteral("9:59:59 AM"));
    FullScreenClock *clock = FullScreenClock::open(m_mainWindow);
    QLabel *label = timeLabel(clock);
    const int left = label->x();
    const int narrow = label->width();
    mainClock()->setText(QStringLiteral("10:00:00 AM"));
    // QTRY because the copy reaches the full-screen label through the event loop and not within
    // setText.
    QTRY_COMPARE(label->text(), QStringLiteral("10:00:00 AM"));
    QCOMPARE(label->x(), left);
    QVERIFY(label->width() > narrow);
}

void TestFullScreenAndAbout::noFlashingWhileNothingPlays()
{
    FullScreenClock *clock = FullScreenClock::open(m_mainWindow);
    // Two full ticks with no player running must leave the normal black background.
    waitTicks(clock, 2);
    QCOMPARE(background(clock), QColor(Qt::black));
    QVERIFY(!clock->isInverted());
}

void TestFullScreenAndAbout::flashesEveryTickWhilePlaying()
{
    FullScreenClock *clock = FullScreenClock::open(m_mainWindow);
    QVERIFY(m_mainWindow->player()->setFileName(m_song));
    // The player must report play state 2 before the ticks are counted.
    QVERIFY(m_mainWindow->player()->play());
    QCOMPARE(m_mainWindow->player()->playState(), 2);
    waitTicks(clock, 1);
    // The starting phase is unknown, so it is recorded and then checked to flip on the next tick
    // and return on the one after.
    const bool phase = clock->isInverted();
    const QColor first = background(clock);
    waitTicks(clock, 1);
    QCOMPARE(clock->isInverted(), !phase);
    QVERIFY(background(clock) != first);
    waitTicks(clock, 1);
    QCOMPARE(clock->isInverted(), phase);
    QCOMPARE(background(clock), first);
    // The swapped phase is white with black text.
    if (!clock->isInverted())
        waitTicks(clock, 1);
    QCOMPARE(background(clock), QColor(Qt::white));
    QCOMPARE(clock->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Stopped here so playback does not continue into cleanup.
    m_mainWindow->player()->stop();
}

void TestFullScreenAndAbout::stoppingInTheSwappedPhaseKeepsIt()
{
    FullScreenClock *clock = FullScreenClock::open(m_mainWindow);
    QVERIFY(m_mainWindow->player()->setFileName(m_song));
    QVERIFY(m_mainWindow->player()->play());
    // Waits until the flash is in its swapped phase before stopping playback.
    QTRY_VERIFY_WITH_TIMEOUT(clock->isInverted(), 3000);
    m_mainWindow->player()->stop();
    // Two ticks after the stop, the clock still shows the swapped colours rather than going back
    // to normal.
    waitTicks(clock, 2);
    QVERIFY(clock->isInverted());
    QCOMPARE(background(clock), QColor(Qt::white));
}

void TestFullScreenAndAbout::rightClickOnBackgroundOpensTheMenu()
{
    FullScreenClock *clock = FullScreenClock::open(m_mainWindow);
    QLabel *label = timeLabel(clock);
    // A right press on the label must not open the menu; only a right press on the clock's own
    // background does.
    QTest::mousePress(label, Qt::RightButton);
    // Checked straight away, without QTRY, so these show only that nothing opened right after the
    // press.
    QVERIFY(!m_mainWindow->fullScreenMenu()->isVisible());
    QTest::mousePress(clock, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!m_mainWindow->fullScreenMenu()->isVisible());
    QTest::mousePress(clock, Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY(m_mainWindow->fullScreenMenu()->isVisible());
}

void TestFullScreenAndAbout::menuKeyOpensTheMenu()
{
    FullScreenClock *clock = FullScreenClock::open(m_mainWindow);
    // A keyboard-reason context-menu event aimed at the clock's top-left corner, given in both
    // local and global coordinates.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), clock->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(clock, &key);
    QTRY_VERIFY(m_mainWindow->fullScreenMenu()->isVisible());
    // Hidden between the two checks so the second one sees a new showing.
    closeMenu();
    // Where the window system sends the key alone (Wayland).
    QTest::keyClick(clock, Qt::Key_Menu);
    QTRY_VERIFY(m_mainWindow->fullScreenMenu()->isVisible());
}

void TestFullScreenAndAbout::exitFromTheMenuDestroysIt()
{
    // QPointers become null once their objects are destroyed, so they show destruction even if it
    // is deferred.
    QPointer<FullScreenClock> clock(FullScreenClock::open(m_mainWindow));
    QPointer<QTimer> timer(clock->findChild<QTimer *>(QStringLiteral("flashTimer")));
    // The exit action is looked up on the main window, which owns the full-screen menu.
    auto *exitItem = m_mainWindow->findChild<QAction *>(QStringLiteral("exitFullScreenItem"));
    QVERIFY(exitItem);
    QCOMPARE(exitItem->text(), QStringLiteral("Exit Full Screen mode"));
    exitItem->trigger();
    QTRY_VERIFY(!clock);
    // The timer is gone together with the clock, so it was owned by the clock.
    QVERIFY(!timer);
    QVERIFY(!FullScreenClock::instance());
    // A later opening starts afresh.
    FullScreenClock *again = FullScreenClock::open(m_mainWindow);
    QVERIFY(!again->isInverted());
    QCOMPARE(background(again), QColor(Qt::black));
}

void TestFullScreenAndAbout::aboutShowsItsTextsAndOkCloses()
{
    // Held in a QPointer so the destruction after Ok can be seen.
    QPointer<AboutWindow> about(AboutWindow::open());
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("The Kestrelholm Wakesong..."));
    QCOMPARE(about->size(), QSize(485, 326));
    QVERIFY(!about->windowIcon().isNull());
    const QList<QPair<const char *, QString>> texts = {
        {"appNameLabel", "Kestrelholm Wakesong"},
        {"versionLabel", "1.0 beta Version RC4"},
        {"dateLabel", "Currently Under Development"},
        {"codenameLabel", "Codename: Brassmorning"},
        {"buildLabel", "Beta Build 104 - Release Canidate 4"},
    };
    for (const auto &t : texts) {
        auto *label = about->findChild<QLabel *>(QLatin1String(t.first));
        QVERIFY2(label, t.first);
        QCOMPARE(label->text(), t.second);
    }
    QVERIFY(!about->findChild<QLabel *>(QStringLiteral("createdLabel"))->text().isEmpty());
    QVERIFY(!about->findChild<QLabel *>(QStringLiteral("authorLabel"))->text().isEmpty());
    // The application name is drawn in dark blue (0, 0, 128).
    QCOMPARE(about->findChild<QLabel *>(QStringLiteral("appNameLabel"))->palette().color(QPalette::WindowText),
             QColor(0, 0, 128));
    // A second open() returns the window already shown instead of a new one.
    QCOMPARE(AboutWindow::open(), about.data());

    auto *ok = about->findChild<QPushButton *>(QStringLiteral("okButton"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // Clicking Ok destroys the window; QTRY allows for deferred deletion.
    QTRY_VERIFY(!about);
    QVERIFY(!AboutWindow::instance());
}

void TestFullScreenAndAbout::aboutArtworkRenders()
{
    // The artwork is rendered at the about window's own size, 485×326.
    const QPixmap art = OptionsArt::pixmap(QStringLiteral(":/wakesong/about.svg"), QSize(485, 326));
    QVERIFY(!art.isNull());
    const QImage image = art.toImage();
    // Light behind the dark texts, dark behind the white credit line.
    QVERIFY(image.pixelColor(400, 50).lightness() > 180);
    QVERIFY(image.pixelColor(400, 305).lightness() < 80);
    QVERIFY(!OptionsArt::pixmap(QStringLiteral(":/wakesong/about-icon.svg"), QSize(32, 32)).isNull());
}

// QTEST_MAIN builds the application object and runs every private slot, with init/cleanup around
// each; the .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFullScreenAndAbout)
#include "tst_FullScreenAndAbout.moc"
