#include "common/SingleInstance.h"

#include <QFile>
#include <QLockFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

using kh::SingleInstance;

// One running copy per user: a later start hands over and ends; a copy that
// crashed leaves nothing that blocks the next start.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    // Keys of their own, so that test runs never meet each other.
    static QString key(const char *name)
    {
        return QStringLiteral("test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name));
    }

private slots:
    void secondStartHandsOver()
    {
        SingleInstance first(key("handover"));
        QVERIFY(first.claim());
        QSignalSpy activated(&first, &SingleInstance::activated);

        SingleInstance second(key("handover"));
        QVERIFY(!second.claim());
        QVERIFY(activated.wait(5000));
        QCOMPARE(activated.count(), 1);

        SingleInstance third(key("handover"));
        QVERIFY(!third.claim());
        QTRY_COMPARE(activated.count(), 2);
    }

    void programsDoNotMeet()
    {
        SingleInstance alarm(key("alarm"));
        SingleInstance note(key("note"));
        QVERIFY(alarm.claim());
        QVERIFY(note.claim());
    }

    void endedCopyFreesTheName()
    {
        {
            SingleInstance first(key("ended"));
            QVERIFY(first.claim());
        }
        SingleInstance next(key("ended"));
        QVERIFY(next.claim());
        QVERIFY(QFile::exists(next.socketPath()));
    }

    // A running copy that does not answer (hung) still keeps a second one
    // from starting beside it.
    void silentCopyStillBlocks()
    {
        const QString name = key("silent");
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--lock-only"), name});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("holding"));
        SingleInstance next(name);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not answer"));
        QVERIFY(!next.claim());
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
        QVERIFY(next.claim());
    }

    // A copy killed outright leaves its lock file and its socket behind.
    void crashedCopyDoesNotBlock()
    {
        const QString name = key("crashed");
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), name});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("holding"));
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));

        SingleInstance next(name);
        QVERIFY(QFile::exists(next.lockPath()));
        QVERIFY(QFile::exists(next.socketPath()));
        QVERIFY(next.claim());
        QSignalSpy activated(&next, &SingleInstance::activated);
        SingleInstance later(name);
        QVERIFY(!later.claim());
        QVERIFY(activated.wait(5000));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The copy that crashedCopyDoesNotBlock kills.
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        SingleInstance held(QString::fromLocal8Bit(argv[2]));
        if (!held.claim())
            return 1;
        std::puts("holding");
        std::fflush(stdout);
        return app.exec();
    }
    // A copy that only holds the lock, as a hung one would.
    if (argc == 3 && std::strcmp(argv[1], "--lock-only") == 0) {
        QLockFile lock(SingleInstance(QString::fromLocal8Bit(argv[2])).lockPath());
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            return 1;
        std::puts("holding");
        std::fflush(stdout);
        return app.exec();
    }
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SingleInstance.moc"
