// SPDX-License-Identifier: GPL-3.0-or-later
#include "glimmerreel/SetupWindow.h"
#include "glimmerreel/SlideShow.h"
#include "glimmerreel/StartRoutine.h"

#include "common/core/SettingsStore.h"
#include "common/widgets/ClickLabel.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using glimmerreel::Switch;

// Registers Switch with Qt's meta-type system so the data tables can hold it in a column and
// QFETCH and QCOMPARE can carry and compare it.
Q_DECLARE_METATYPE(glimmerreel::Switch)

static QList<QWidget *> openWindows()
{
    // Only visible top-level widgets count, so a window that exists but is hidden does not fail
    // the tests that check nothing is on screen.
    QList<QWidget *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            open << w;
    }
    return open;
}

// runStartRoutine returns only when the routine has ended, so each GUI test queues its checks on a
// timer before the call. The timer fires inside the events the routine processes, and a flag set
// in the callback shows afterwards that the checks ran.
class tst_StartRoutine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandLine_data();
    void commandLine();
    void hostedCommandLine_data();
    void hostedCommandLine();
    void nothingOpensAndItEndsAtOnce_data();
    void nothingOpensAndItEndsAtOnce();
    void setupIsModalAndWinsOverTheShow();
    void showRunsUntilTheMouseMoves();
    void quitDuringTheShowGivesTheCursorBack();

private:
    // Settings go to this temporary folder for the whole test case, so the tests never read or
    // write the user's own settings.
    QTemporaryDir m_settings;
};

void tst_StartRoutine::initTestCase()
{
    // Must run before any routine reads settings, so every test sees the temporary folder.
    kh::SettingsStore::setFolder(m_settings.path());
}

void tst_StartRoutine::cleanupTestCase()
{
    // Undoes initTestCase before m_settings removes the temporary folder.
    kh::SettingsStore::setFolder(QString());
}

// Matching is case-sensitive and looks for the switch anywhere in the line, and /c beats /s in
// either order.
void tst_StartRoutine::commandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Switch>("result");
    QTest::newRow("/c") << "/c" << Switch::Setup;
    QTest::newRow("/c with a window number") << "/c:1234" << Switch::Setup;
    QTest::newRow("/s") << "/s" << Switch::Show;
    QTest::newRow("/s followed by more") << "/saver now" << Switch::Show;
    // "x/sy" still gives Show: the switch does not have to stand as a word of its own.
    QTest::newRow("/s inside a word") << "x/sy" << Switch::Show;
    // Both switches present gives Setup whichever comes first, as the next row shows too.
    QTest::newRow("both: /c wins") << "/s /c" << Switch::Setup;
    QTest::newRow("both, /c first") << "/c /s" << Switch::Setup;
    QTest::newRow("empty") << "" << Switch::None;
    QTest::newRow("upper-case /S") << "/S" << Switch::None;
    QTest::newRow("upper-case /C") << "/C" << Switch::None;
    // chooseSwitch alone does not know the preview request, so /p gives None here, while
    // parseStart turns the same line into Hosted.
    QTest::newRow("preview request") << "/p 1234" << Switch::None;
    QTest::newRow("dash") << "-s" << Switch::None;
}

void tst_StartRoutine::commandLine()
{
    QFETCH(QString, line);
    QFETCH(Switch, result);
    QCOMPARE(glimmerreel::chooseSwitch(line), result);
}

// parseStart adds hosted starts: -root or --root, a window id in decimal or 0x/0X hex after a
// space or '=', and /p with a number after a space or ':'. A daemonWindow value that parses as a
// window decides alone; otherwise the line does.
void tst_StartRoutine::hostedCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("daemonWindow");
    QTest::addColumn<Switch>("what");
    QTest::addColumn<quint64>("window");
    const Switch hosted = Switch::Hosted;
    // -root is Hosted with window 0, while a number given as a window id must be above 0 to count.
    QTest::newRow("-root") << "-root" << "" << hosted << quint64(0);
    QTest::newRow("--root") << "--root" << "" << hosted << quint64(0);
    QTest::newRow("-window-id decimal") << "-window-id 4194311" << "" << hosted << quint64(4194311);
    QTest::newRow("--window-id hex") << "--window-id 0x400007" << "" << hosted << quint64(0x400007);
    QTest::newRow("--window-id=hex") << "--window-id=0X400007" << "" << hosted << quint64(0x400007);
    QTest::newRow("preview") << "/p 1234" << "" << hosted << quint64(1234);
    QTest::newRow("preview, colon") << "/p:1234" << "" << hosted << quint64(1234);
    // A parseable daemonWindow outranks everything in the line: "/c /s" still gives Hosted with
    // the daemon's number.
    QTest::newRow("daemon's window wins over the switches") << "/c /s" << "0x1e00004" << hosted << quint64(0x1e00004);
    QTest::newRow("daemon's window wins over -root") << "-root" << "31457284" << hosted << quint64(31457284);
    // An explicit window id replaces the 0 that -root would give: "-root -window-id 77" gives
    // window 77.
    QTest::newRow("a window id wins over -root") << "-root -window-id 77" << "" << hosted << quint64(77);
    QTest::newRow("hosted wins over /c") << "/c -root" << "" << hosted << quint64(0);
    // daemonWindow that does not parse is ignored and the line decides, so "/s" gives plain Show
    // with window 0.
    QTest::newRow("unusable daemon window: the table") << "/s" << "garbage" << Switch::Show << quint64(0);
    QTest::newRow("window id missing") << "-window-id" << "" << Switch::None << quint64(0);
    // A window id that does not parse makes nothing hosted; the /s later in the line still gives
    // Show.
    QTest::newRow("window id not a number") << "-window-id abc /s" << "" << Switch::Show << quint64(0);
    // A zero id and one as large as 0xffffffffff are both refused, leaving None and window 0.
    QTest::newRow("window id 0") << "-window-id 0" << "" << Switch::None << quint64(0);
    QTest::newRow("window id too large") << "-window-id 0xffffffffff" << "" << Switch::None << quint64(0);
    QTest::newRow("preview without a number") << "/p" << "" << Switch::None << quint64(0);
    QTest::newRow("upper-case -ROOT") << "-ROOT" << "" << Switch::None << quint64(0);
    // Unlike /s for chooseSwitch, -root is not found inside a word, and it is matched
    // case-sensitively as the row above shows.
    QTest::newRow("root inside a word") << "x-rooty" << "" << Switch::None << quint64(0);
    QTest::newRow("plain /s") << "/s" << "" << Switch::Show << quint64(0);
    QTest::newRow("plain /c") << "/c" << "" << Switch::Setup << quint64(0);
    QTest::newRow("empty") << "" << "" << Switch::None << quint64(0);
}

void tst_StartRoutine::hostedCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QString, daemonWindow);
    QFETCH(Switch, what);
    QFETCH(quint64, window);
    const glimmerreel::StartRequest request = glimmerreel::parseStart(line, daemonWindow);
    QCOMPARE(request.what, what);
    QCOMPARE(request.window, window);
}

// Each line here selects nothing, so the routine must open no window and return at once.
void tst_StartRoutine::nothingOpensAndItEndsAtOnce_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("/S") << "/S";
    QTest::newRow("/C") << "/C";
    QTest::newRow("preview") << "/p 1234";
}

// The zero-interval probe fires on each pass of any event loop run inside runStartRoutine, so even
// a window shown and hidden again quickly would set sawWindow. The one-second bound checks the
// routine does not wait for anything.
void tst_StartRoutine::nothingOpensAndItEndsAtOnce()
{
    QFETCH(QString, line);
    bool sawWindow = false;
    QTimer probe;
    // Capturing by reference is fine because probe stops when it is destroyed at the end of this
    // function.
    connect(&probe, &QTimer::timeout, this, [&] { sawWindow = sawWindow || !openWindows().isEmpty(); });
    probe.start(0);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(glimmerreel::runStartRoutine(line), 0);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(!sawWindow);
    QVERIFY(openWindows().isEmpty());
}

// "/s /c" must open the setup window, not the show. The zero-delay timer runs inside the routine's
// event processing, checks that the setup window is the active modal widget and the only visible
// window, then clicks its cancel area so the routine can return.
void tst_StartRoutine::setupIsModalAndWinsOverTheShow()
{
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
        auto *setup = qobject_cast<glimmerreel::SetupWindow *>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns only from the lambda, leaving checked false, which the
        // check after the call then reports.
        QVERIFY(setup);
        QVERIFY(setup->isModal());
        QCOMPARE(openWindows().size(), 1);
        checked = true;
        auto *cancel = setup->findChild<kh::ClickLabel *>("cancelArea");
        // Clicking the centre of cancelArea is what ends the routine; without it runStartRoutine
        // would not return.
        QTest::mouseClick(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
    });
    QCOMPARE(glimmerreel::runStartRoutine("/s /c"), 0);
    QVERIFY(checked);
    QVERIFY(openWindows().isEmpty());
}

// "/saver" counts as /s. After 50 ms the show window must be the only visible one, not modal, with
// a blank override cursor; two mouse moves to different points must then end the routine.
void tst_StartRoutine::showRunsUntilTheMouseMoves()
{
    bool checked = false;
    QTimer::singleShot(50, this, [&] {
        const QList<QWidget *> open = openWindows();
        QCOMPARE(open.size(), 1);
        auto *show = qobject_cast<glimmerreel::SlideShow *>(open.first());
        QVERIFY(show);
        QVERIFY(!show->isModal());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        checked = true;
        QTest::mouseMove(show, QPoint(20, 20));
        QTest::mouseMove(show, QPoint(40, 20));
    });
    // Returning at all proves the mouse moves ended the show.
    QCOMPARE(glimmerreel::runStartRoutine("/saver"), 0);
    QVERIFY(checked);
    QVERIFY(openWindows().isEmpty());
    // No override cursor may remain after the routine, so every cursor the show set must have been
    // restored.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_StartRoutine::quitDuringTheShowGivesTheCursorBack()
{
    // A termination signal asks the event loop to quit, as done here.
    QCursor *during = nullptr;
    // during records the override cursor while the show runs, proving one was set; the check after
    // the call proves quitting still restored it.
    QTimer::singleShot(50, this, [&] {
        during = QGuiApplication::overrideCursor();
        QCoreApplication::quit();
    });
    QCOMPARE(glimmerreel::runStartRoutine("/s"), 0);
    QVERIFY(during);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// QTEST_MAIN makes a QApplication, which the widget tests need.
QTEST_MAIN(tst_StartRoutine)
#include "tst_StartRoutine.moc"
