/*
 * Checks that after kh::quitOnTerminationSignals a raised SIGTERM or SIGHUP ends the running event
 * loop normally, with aboutToQuit emitted and exec returning 0.
 */
#include "common/QuitOnSignal.h"

#include <QCoreApplication>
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
        // If the signal never ends the loop, this watchdog exits with 2 after five seconds, so the
        // comparison fails instead of hanging.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        watchdog.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(aboutToQuit);
        disconnect(c);
    }
};

QTEST_GUILESS_MAIN(TestQuitOnSignal)
#include "tst_QuitOnSignal.moc"
