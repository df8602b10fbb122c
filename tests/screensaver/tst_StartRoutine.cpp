/*
 * Checks how the screensaver start routine reads its command line and what it then runs.
 * chooseSwitch maps a line to Setup, Show or None. runStartRoutine either opens the setup form
 * modally, or runs a full blank show until the mouse moves or the event loop quits, or returns at
 * once, and it returns 0 in each case. Settings are sent to a temporary folder for the whole run,
 * and visible top-level windows are counted to see what the routine left open.
 */
#include "screensaver/BlankForm.h"
#include "screensaver/Form1.h"
#include "screensaver/StartRoutine.h"

#include "common/ClickLabel.h"
#include "common/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using glimmerreel::Switch;

// Registers the enum as a metatype so it can serve as a QTest data column.
Q_DECLARE_METATYPE(glimmerreel::Switch)

static QList<QWidget *> openWindows()
{
    QList<QWidget *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            open << w;
    }
    return open;
}

class tst_StartRoutine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandLine_data();
    void commandLine();
    void nothingOpensAndItEndsAtOnce_data();
    void nothingOpensAndItEndsAtOnce();
    void setupIsModalAndWinsOverTheShow();
    void showRunsUntilTheMouseMoves();
    void quitDuringTheShowGivesTheCursorBack();

private:
    // The temporary folder lives as long as the test object and is removed with it.
    QTemporaryDir m_settings;
};

void tst_StartRoutine::initTestCase()
{
    // Settings read or written by the forms go to the temporary folder, and not to the usual
    // settings location.
    kh::SettingsStore::setFolder(m_settings.path());
}

void tst_StartRoutine::cleanupTestCase()
{
    kh::SettingsStore::setFolder(QString());
}

// The rows pin down these rules: "/s" anywhere, even inside a word, chooses Show. "/c" beats "/s"
// in either order. Matching is case-sensitive. "/p" and a leading dash give None.
void tst_StartRoutine::commandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Switch>("result");
    QTest::newRow("/c") << "/c" << Switch::Setup;
    QTest::newRow("/c with a window number") << "/c:1234" << Switch::Setup;
    QTest::newRow("/s") << "/s" << Switch::Show;
    QTest::newRow("/s followed by more") << "/saver now" << Switch::Show;
    QTest::newRow("/s inside a word") << "x/sy" << Switch::Show;
    QTest::newRow("both: /c wins") << "/s /c" << Switch::Setup;
    QTest::newRow("both, /c first") << "/c /s" << Switch::Setup;
    QTest::newRow("empty") << "" << Switch::None;
    QTest::newRow("upper-case /S") << "/S" << Switch::None;
    QTest::newRow("upper-case /C") << "/C" << Switch::None;
    QTest::newRow("preview request") << "/p 1234" << Switch::None;
    QTest::newRow("dash") << "-s" << Switch::None;
}

void tst_StartRoutine::commandLine()
{
    QFETCH(QString, line);
    QFETCH(Switch, result);
    QCOMPARE(glimmerreel::chooseSwitch(line), result);
}

void tst_StartRoutine::nothingOpensAndItEndsAtOnce_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("/S") << "/S";
    QTest::newRow("/C") << "/C";
    QTest::newRow("preview") << "/p 1234";
}

void tst_StartRoutine::nothingOpensAndItEndsAtOnce()
{
    QFETCH(QString, line);
    bool sawWindow = false;
    // An interval of 0 makes the probe fire on each pass of any event loop run inside
    // runStartRoutine, so even a window shown only briefly is caught.
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] { sawWindow = sawWindow || !openWindows().isEmpty(); });
    probe.start(0);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(glimmerreel::runStartRoutine(line), 0);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(!sawWindow);
    QVERIFY(openWindows().isEmpty());
}

void tst_StartRoutine::setupIsModalAndWinsOverTheShow()
{
    bool checked = false;
    // This lambda runs inside the setup form's modal loop. It must close the form, or
    // runStartRoutine would not return. Only one window may be open, which shows that "/c" kept
    // the show from starting as well.
    QTimer::singleShot(0, this, [&] {
        auto *setup = qobject_cast<glimmerreel::Form1 *>(QApplication::activeModalWidget());
        QVERIFY(setup);
        QVERIFY(setup->isModal());
        QCOMPARE(openWindows().size(), 1);
        checked = true;
        auto *cancel = setup->findChild<kh::ClickLabel *>("Image4");
        QTest::mouseClick(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
    });
    QCOMPARE(glimmerreel::runStartRoutine("/s /c"), 0);
    QVERIFY(checked);
    QVERIFY(openWindows().isEmpty());
}

void tst_StartRoutine::showRunsUntilTheMouseMoves()
{
    bool checked = false;
    // The 50 ms delay gives the show window time to appear. The lambda must then end the show with
    // mouse moves, or runStartRoutine would not return.
    QTimer::singleShot(50, this, [&] {
        const QList<QWidget *> open = openWindows();
        QCOMPARE(open.size(), 1);
        auto *show = qobject_cast<glimmerreel::BlankForm *>(open.first());
        QVERIFY(show);
        QVERIFY(!show->isModal());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        checked = true;
        QTest::mouseMove(show, QPoint(20, 20));
        QTest::mouseMove(show, QPoint(40, 20));
    });
    QCOMPARE(glimmerreel::runStartRoutine("/saver"), 0);
    QVERIFY(checked);
    QVERIFY(openWindows().isEmpty());
    // Once the show has ended, no override cursor may be left on the stack.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_StartRoutine::quitDuringTheShowGivesTheCursorBack()
{
    // A termination signal asks the event loop to quit, as done here.
    QCursor *during = nullptr;
    // The cursor is captured while the show runs, so the test can prove that a cursor was hidden
    // during the show and restored after it.
    QTimer::singleShot(50, this, [&] {
        during = QGuiApplication::overrideCursor();
        QCoreApplication::quit();
    });
    QCOMPARE(glimmerreel::runStartRoutine("/s"), 0);
    QVERIFY(during);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(tst_StartRoutine)
#include "tst_StartRoutine.moc"
