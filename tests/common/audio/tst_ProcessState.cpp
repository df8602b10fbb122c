// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/audio/ProcessState.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

// Whether the playback helper is starved or hung is told by its process
// state: real processes in each state.
class TestProcessState : public QObject
{
    Q_OBJECT

private slots:
    void tellsRunnableFromAsleepStoppedAndGone_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("runnable");
        QTest::newRow("busy") << "while :; do :; done" << false << true;
        QTest::newRow("asleep") << "exec sleep 30" << false << false;
        QTest::newRow("stopped while busy") << "while :; do :; done" << true << false;
    }
    void tellsRunnableFromAsleepStoppedAndGone()
    {
        QFETCH(QString, script);
        QFETCH(bool, stop);
        QFETCH(bool, runnable);
        QProcess child;
        child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        QVERIFY(child.waitForStarted());
        const qint64 pid = child.processId();
        if (stop)
            ::kill(pid_t(pid), SIGSTOP);
        // A state that holds: asked several times over a moment (a busy
        // process may be caught just between its turns on a loaded machine).
        bool seen = false;
        for (int i = 0; i < 20 && !seen; ++i) {
            seen = kh::isProcessRunnable(pid) == runnable;
            if (!seen)
                QTest::qWait(50);
        }
        QVERIFY(seen);
        if (!runnable)
            for (int i = 0; i < 5; ++i, QTest::qWait(20))
                QVERIFY(!kh::isProcessRunnable(pid));
        ::kill(pid_t(pid), SIGKILL);
        child.waitForFinished();
    }

    void goneOrNoneIsNotRunnable()
    {
        QVERIFY(!kh::isProcessRunnable(0));
        QVERIFY(!kh::isProcessRunnable(-1));
        QProcess child;
        child.start(QStringLiteral("/bin/true"));
        QVERIFY(child.waitForStarted());
        const qint64 pid = child.processId();
        QVERIFY(child.waitForFinished());
        QVERIFY(!kh::isProcessRunnable(pid));
    }
};

QTEST_MAIN(TestProcessState)
#include "tst_ProcessState.moc"
