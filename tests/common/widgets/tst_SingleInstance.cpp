// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/SingleInstance.h"
#include "common/widgets/Application.h"
#include "common/widgets/MsgBox.h"

#include "DialogAnswerer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using kh::SingleInstance;

namespace {
// Reads what the running copy answers on `socket`: up to its line end, or
// all it sent before hanging up.
QByteArray answerOn(QLocalSocket &socket)
{
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (!answer.contains('\n') && socket.state() == QLocalSocket::ConnectedState && waited.elapsed() < 10000) {
        socket.waitForReadyRead(100);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

// The next line the helper process printed, or "(nothing)".
QByteArray nextLine(QProcess &process)
{
    if (!process.canReadLine() && !process.waitForReadyRead(5000))
        return "(nothing)";
    QElapsedTimer waited;
    waited.start();
    while (!process.canReadLine() && waited.elapsed() < 5000)
        process.waitForReadyRead(100);
    return process.readLine().trimmed();
}
} // namespace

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
        const QString name = key("handover");
        QProcess first;
        first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), name});
        QVERIFY(first.waitForReadyRead(10000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("holding"));

        for (int start = 1; start <= 2; ++start) {
            SingleInstance later(name);
            QVERIFY(!later.claim());
            QVERIFY(later.otherCopyAnswered());
            QCOMPARE(later.otherCopyProcess(), first.processId());
            QCOMPARE(kh::endSecondStart(later), 0);
            QVERIFY(first.canReadLine() || first.waitForReadyRead(5000));
            QCOMPARE(first.readLine().trimmed(), QByteArray("activated"));
        }
        first.kill();
        QVERIFY(first.waitForFinished(5000));
    }

    // A running copy carries out the command a later start sends and
    // answers it; what it does not know, it ignores, and it never reads more
    // than one short line. A bare knock, as earlier builds knock, still
    // brings it forward.
    void commandsReachTheRunningCopy_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("done"); // what the running copy did; empty: nothing
        QTest::newRow("show") << QByteArray("show\n") << QByteArray("shown\n") << QByteArray("activated");
        QTest::newRow("stop") << QByteArray("stop\n") << QByteArray("stopped\n") << QByteArray("stop");
        QTest::newRow("nothing to stop") << QByteArray("hush\n") << QByteArray("idle\n") << QByteArray("hush");
        QTest::newRow("carriage return") << QByteArray("stop\r\n") << QByteArray("stopped\n") << QByteArray("stop");
        QTest::newRow("bare knock") << QByteArray() << QByteArray("shown\n") << QByteArray("activated");
        QTest::newRow("unknown") << QByteArray("reboot\n") << QByteArray("unknown\n") << QByteArray();
        QTest::newRow("other case") << QByteArray("STOP\n") << QByteArray("unknown\n") << QByteArray();
        QTest::newRow("empty line") << QByteArray("\n") << QByteArray("unknown\n") << QByteArray();
        QTest::newRow("line never ended") << QByteArray("sto") << QByteArray("unknown\n") << QByteArray();
        QTest::newRow("zero byte") << QByteArray("st\0op\n", 6) << QByteArray("unknown\n") << QByteArray();
        QTest::newRow("long line") << QByteArray(SingleInstance::kMaxCommand + 1, 's') + '\n'
                                   << QByteArray("unknown\n") << QByteArray();
        QTest::newRow("endless line") << QByteArray(1 << 20, 'x') << QByteArray("unknown\n") << QByteArray();
        QTest::newRow("two lines") << QByteArray("show\nstop\n") << QByteArray("shown\n") << QByteArray("activated");
    }
    void commandsReachTheRunningCopy()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, done);
        const QString name = key("commands");
        QProcess first;
        first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), name});
        QVERIFY(first.waitForReadyRead(10000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("holding"));

        QLocalSocket socket;
        socket.connectToServer(SingleInstance(name).socketPath());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(sent);
        QCOMPARE(answerOn(socket), answer);
        if (!done.isEmpty())
            QCOMPARE(nextLine(first), done);
        // Still alive and listening; whatever went before did nothing else.
        const SingleInstance::Reply reply = SingleInstance(name).send("show");
        QCOMPARE(reply.delivery, SingleInstance::Delivery::Taken);
        QCOMPARE(reply.answer, QByteArray("shown"));
        QCOMPARE(nextLine(first), QByteArray("activated"));
        first.kill();
        QVERIFY(first.waitForFinished(5000));
    }

    // A start with a command hands it to the running copy and ends: 0 when
    // the copy took it, else 1 with the reason. It never starts a copy
    // itself (the helper's program body would say "started" and end 99).
    void secondProcessExitStatus_data()
    {
        QTest::addColumn<QString>("copy"); // none, running, crashed, hung, earlier build
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("show taken") << "running" << "--show" << 0 << "" << "";
        QTest::newRow("stop taken") << "running" << "--stop" << 0 << "" << "";
        QTest::newRow("nothing to stop") << "running" << "--hush" << 0 << "nothing was sounding." << "";
        QTest::newRow("command the copy lacks") << "running" << "--rest" << 1 << "" << "does not know this switch";
        QTest::newRow("none running, stop") << "none" << "--stop" << 1 << "" << "is not running";
        QTest::newRow("none running, show") << "none" << "--show" << 1 << "" << "is not running";
        QTest::newRow("crashed copy") << "crashed" << "--show" << 1 << "" << "is not running";
        QTest::newRow("hung copy") << "hung" << "--stop" << 1 << "" << "does not answer";
        QTest::newRow("earlier build, show") << "earlier build" << "--show" << 0 << "" << "";
        QTest::newRow("earlier build, stop") << "earlier build" << "--stop" << 1 << "" << "does not know this switch";
    }
    void secondProcessExitStatus()
    {
        QFETCH(QString, copy);
        QFETCH(QString, option);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString name = key("status");
        QProcess first;
        if (copy != "none") {
            const QString mode = copy == "hung" ? "--lock-only" : copy == "earlier build" ? "--earlier" : "--hold";
            first.start(QCoreApplication::applicationFilePath(), {mode, name});
            QVERIFY(first.waitForReadyRead(10000));
            QCOMPARE(first.readLine().trimmed(), QByteArray("holding"));
            if (copy == "crashed") {
                first.kill();
                QVERIFY(first.waitForFinished(5000));
            }
        }

        QElapsedTimer took;
        took.start();
        QProcess second;
        second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), name, option});
        QVERIFY(second.waitForFinished(SingleInstance::kAnswerMsecs + 7000));
        const QString stdOut = QString::fromLocal8Bit(second.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(second.readAllStandardError());
        QVERIFY2(!stdOut.contains("started"), "a copy was started");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == status, qPrintable(QString("%1; %2").arg(second.exitCode()).arg(stdErr)));
        if (out.isEmpty())
            QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
        else
            QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        if (err.isEmpty()) {
            QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        } else {
            QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
            QVERIFY2(stdErr.startsWith(name + ' ' + option + ": "), qPrintable(stdErr));
        }
        // With nothing to ask, it does not wait out the answer time.
        if (copy == "none" || copy == "crashed")
            QVERIFY2(took.elapsed() < SingleInstance::kAnswerMsecs, qPrintable(QString::number(took.elapsed())));

        if (copy == "running" && status == 0)
            QCOMPARE(nextLine(first), option == "--show" ? QByteArray("activated") : option.mid(2).toLatin1());
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            QVERIFY(first.waitForFinished(5000));
        }
        // Nothing was left holding the name.
        SingleInstance after(name);
        QVERIFY(after.claim());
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
        QVERIFY(!next.claim());
        QVERIFY(!next.otherCopyAnswered());
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
        QVERIFY(next.claim());
    }

    // A running copy that takes the knock but never answers (its window
    // thread hung) is reported, and the later start ends with 1, within a
    // bound: it never hangs with it.
    void unansweredKnockIsReported()
    {
        const QString name = key("unanswered");
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--accept-only"), name});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("holding"));

        khtest::DialogAnswerer::start();
        QElapsedTimer took;
        took.start();
        SingleInstance next(name);
        QVERIFY(!next.claim());
        QVERIFY(!next.otherCopyAnswered());
        QCOMPARE(next.otherCopyProcess(), holder.processId());
        QCOMPARE(kh::endSecondStart(next), 1);
        QVERIFY2(took.elapsed() < SingleInstance::kAnswerMsecs + 2000, qPrintable(QString::number(took.elapsed())));
        // The copy did take the connection: it was not a missing socket. (Its
        // word may have come in while the message box was open.)
        QVERIFY(holder.canReadLine() || holder.waitForReadyRead(5000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("knocked"));
        if (!::isatty(STDERR_FILENO)) {
            QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
            const khtest::DialogAnswerer::Box box = khtest::DialogAnswerer::boxes().constFirst();
            QVERIFY2(box.text.contains("does not answer"), qPrintable(box.text));
            QVERIFY(box.text.contains(QString::number(holder.processId())));
            QCOMPARE(box.icon, kh::MsgBox::Exclamation);
        }
        khtest::DialogAnswerer::stop();
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
    }

    // Without a usable runtime folder the lock and socket go to a folder of
    // the user's own, mode 0700, never to a folder others may enter or own.
    void privateFolderOnly_data()
    {
        QTest::addColumn<QString>("runtime");   // "unset", "private", "open", "foreign", "relative"
        QTest::addColumn<QString>("tmpFolder"); // the user's folder in the temporary folder: "none", "private", "open", "foreign", "link"
        QTest::addColumn<QString>("expected");  // "runtime", "tmp", "cache"
        QTest::newRow("runtime folder") << "private" << "none" << "runtime";
        QTest::newRow("no runtime folder") << "unset" << "none" << "tmp";
        QTest::newRow("runtime folder others may enter") << "open" << "none" << "tmp";
        QTest::newRow("runtime folder of another user") << "foreign" << "none" << "tmp";
        QTest::newRow("relative runtime folder") << "relative" << "none" << "tmp";
        QTest::newRow("own folder made earlier") << "unset" << "private" << "tmp";
        QTest::newRow("own folder others may enter") << "unset" << "open" << "cache";
        QTest::newRow("own folder of another user") << "unset" << "foreign" << "cache";
        QTest::newRow("own folder is a link") << "unset" << "link" << "cache";
    }
    void privateFolderOnly()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, tmpFolder);
        QFETCH(QString, expected);
        if ((runtime == "foreign" || tmpFolder == "foreign") && ::geteuid() != 0)
            QSKIP("only root can give a folder to another user");

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString uid = QString::number(::geteuid());
        const QString runtimeDir = root.filePath("run");
        const QString tmp = root.filePath("tmp");
        const QString cache = root.filePath("cache");
        QVERIFY(QDir().mkpath(tmp));
        const auto make = [](const QString &path, const QString &kind) {
            if (kind == "link") {
                QVERIFY(QDir().mkpath(path + "-target"));
                QVERIFY(::chmod(QFile::encodeName(path + "-target").constData(), 0700) == 0);
                QVERIFY(QFile::link(path + "-target", path));
                return;
            }
            QVERIFY(QDir().mkpath(path));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), kind == "open" ? 0755 : 0700) == 0);
            if (kind == "foreign")
                QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        };
        if (runtime != "unset" && runtime != "relative")
            make(runtimeDir, runtime);
        if (tmpFolder != "none")
            make(tmp + "/kestrelholm-" + uid, tmpFolder);

        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        if (runtime == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime == "relative" ? QByteArray("run") : QFile::encodeName(runtimeDir));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QString folder = SingleInstance::runtimeFolder();
        {
            SingleInstance instance(key("private"));
            const bool claimed = instance.claim();
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
            savedTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedTmp);
            savedCache.isNull() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", savedCache);
            QVERIFY(claimed);

            const QString want = expected == "runtime" ? runtimeDir
                                 : expected == "tmp"   ? tmp + "/kestrelholm-" + uid
                                                       : cache + "/kestrelholm-run-" + uid;
            QCOMPARE(folder, want);
            QCOMPARE(QFileInfo(instance.socketPath()).absolutePath(), want);
            QVERIFY(QFileInfo::exists(instance.socketPath()));
            struct stat st {};
            QVERIFY(::lstat(QFile::encodeName(want).constData(), &st) == 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_uid, ::geteuid());
            QCOMPARE(st.st_mode & 0777, mode_t(0700));
        }
        // A folder found wanting is left as it was, not loosened or taken over.
        if (tmpFolder == "open")
            QCOMPARE(QFileInfo(tmp + "/kestrelholm-" + uid).permissions() & QFile::ExeOther, QFile::ExeOther);
        if (tmpFolder == "foreign" || runtime == "foreign")
            QVERIFY(::chown(QFile::encodeName(tmpFolder == "foreign" ? tmp + "/kestrelholm-" + uid : runtimeDir)
                                .constData(), ::geteuid(), ::getegid()) == 0);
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
        // A knock as a later start makes it (from this thread, the copy
        // answers only once the event loop runs).
        QLocalSocket knock;
        knock.connectToServer(next.socketPath());
        QVERIFY(knock.waitForConnected(5000));
        QVERIFY(activated.wait(5000));
        QByteArray answer;
        QTRY_VERIFY((answer += knock.readAll()).endsWith('\n') || knock.state() == QLocalSocket::UnconnectedState);
        answer += knock.readAll();
        QCOMPARE(answer, QByteArray("shown\n"));
    }
};

int main(int argc, char *argv[])
{
    // A start of a program named argv[2] whose other arguments are its
    // command line; its body would be the new copy.
    if (argc >= 3 && std::strcmp(argv[1], "--run") == 0) {
        const kh::ProgramIdentity program{
            QString::fromLocal8Bit(argv[2]),
            QStringLiteral("A program of the test."),
            QStringLiteral("Test"),
            QStringLiteral("org.kestrelholm.Test"),
            {{QStringLiteral("show"), QStringLiteral("Show it."), QString()},
             {QStringLiteral("stop"), QStringLiteral("Stop it."), QStringLiteral("nothing was stopping.")},
             {QStringLiteral("hush"), QStringLiteral("Hush it."), QStringLiteral("nothing was sounding.")},
             {QStringLiteral("rest"), QStringLiteral("Not known to the running copy."), QString()}}};
        return kh::runProgram(argc, argv, program, [](QApplication &) {
            std::puts("started");
            return 99;
        });
    }
    // Widgets: the test itself sees the message box of a copy that does not answer.
    QApplication app(argc, argv);
    // A running copy: secondStartHandsOver knocks on it, crashedCopyDoesNotBlock kills it.
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        SingleInstance held(QString::fromLocal8Bit(argv[2]));
        if (!held.claim())
            return 1;
        QObject::connect(&held, &SingleInstance::activated, [] {
            std::puts("activated");
            std::fflush(stdout);
        });
        held.addCommand("stop", [] {
            std::puts("stop");
            std::fflush(stdout);
            return QByteArrayLiteral("stopped");
        });
        held.addCommand("hush", [] {
            std::puts("hush");
            std::fflush(stdout);
            return QByteArrayLiteral("idle");
        });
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
    // A copy that takes every knock and never answers, as a hung one would.
    if (argc == 3 && std::strcmp(argv[1], "--accept-only") == 0) {
        const QString name = QString::fromLocal8Bit(argv[2]);
        QLockFile lock(SingleInstance(name).lockPath());
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            return 1;
        QLocalServer::removeServer(SingleInstance(name).socketPath());
        QLocalServer server;
        QList<QLocalSocket *> kept;
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            while (QLocalSocket *socket = server.nextPendingConnection())
                kept.append(socket);
            std::puts("knocked");
            std::fflush(stdout);
        });
        if (!server.listen(SingleInstance(name).socketPath()))
            return 1;
        std::puts("holding");
        std::fflush(stdout);
        return app.exec();
    }
    // A running copy of an earlier build: every knock brings it forward,
    // whatever was sent.
    if (argc == 3 && std::strcmp(argv[1], "--earlier") == 0) {
        SingleInstance held(QString::fromLocal8Bit(argv[2]));
        QLockFile lock(held.lockPath());
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            return 1;
        QLocalServer::removeServer(held.socketPath());
        QLocalServer server;
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            while (QLocalSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                std::puts("activated");
                std::fflush(stdout);
                socket->write("shown\n");
                socket->disconnectFromServer();
            }
        });
        if (!server.listen(held.socketPath()))
            return 1;
        std::puts("holding");
        std::fflush(stdout);
        return app.exec();
    }
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SingleInstance.moc"
