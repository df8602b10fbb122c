// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/QuitOnSignal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <csignal>

class TestQuitOnSignal : public QObject
{
    Q_OBJECT

private slots:
    void terminationEndsTheEventLoopInOrder_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationEndsTheEventLoopInOrder()
    {
        QFETCH(int, sig);
        kh::quitOnTerminationSignals();
        bool aboutToQuit = false;
        auto c = connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [&] { aboutToQuit = true; });
        QTimer::singleShot(50, [sig] { ::raise(sig); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        watchdog.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(aboutToQuit);
        disconnect(c);
    }

    void terminationEndsAModalLoopAndAResidentWindow()
    {
        kh::quitOnTerminationSignals();
        // A resident window that only hides when asked to close, as the
        // tray programs' windows do, must not keep the program alive.
        struct Resident : QWidget {
            void closeEvent(QCloseEvent *event) override { event->ignore(); hide(); }
        } resident;
        resident.show();
        bool nestedEnded = false;
        QTimer::singleShot(20, [&] {
            // A modal dialog runs a loop of its own.
            QEventLoop modal;
            QTimer::singleShot(30, [] { ::raise(SIGTERM); });
            modal.exec();
            nestedEnded = true;
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        watchdog.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(nestedEnded);
    }

    void terminationBeforeTheMainLoopStillEndsIt()
    {
        kh::quitOnTerminationSignals();
        // A start-up message is up before the main loop runs.
        QEventLoop modal;
        QTimer::singleShot(30, [] { ::raise(SIGTERM); });
        QTimer modalWatchdog;
        modalWatchdog.setSingleShot(true);
        connect(&modalWatchdog, &QTimer::timeout, &modal, [&] { modal.exit(3); });
        modalWatchdog.start(5000);
        QCOMPARE(modal.exec(), 0);
        // A second modal one opened after it does not hold the program either.
        QEventLoop next;
        QTimer::singleShot(5000, &next, [&] { next.exit(3); });
        QVERIFY(next.exec() != 3);

        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        watchdog.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_MAIN(TestQuitOnSignal)
#include "tst_QuitOnSignal.moc"
