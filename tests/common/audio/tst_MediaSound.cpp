// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/audio/MediaEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kh::MediaEngine;

// Whether the media layer tells when no sound can be played, against a
// real PulseAudio server with a null sink, private to this test, that is
// ended while the program runs.
class TestMediaSound : public QObject
{
    Q_OBJECT
public:
    // main() sets this before the tests run. It stays null when pulseaudio is missing or never
    // answered, and then each test skips.
    QProcess *server = nullptr;

private slots:
    void playsWhileTheServerRuns()
    {
        if (!server)
            QSKIP("needs pulseaudio");
        MediaEngine engine;
        QSignalSpy unavailable(&engine, &MediaEngine::soundUnavailable);
        QVERIFY(engine.openAlarmTone());
        QVERIFY(engine.play());
        QTest::qWait(1000);
        QCOMPARE(engine.state(), MediaEngine::Playing);
        QVERIFY(!engine.isSoundless());
        QCOMPARE(unavailable.size(), 0);
        engine.stop();
    }

    // The engine plays once, then the server is ended and the engine reopens and plays. It must
    // then emit soundUnavailable with the connection error and report itself soundless.
    void goneServerIsReported()
    {
        if (!server)
            QSKIP("needs pulseaudio");
        MediaEngine engine;
        QSignalSpy unavailable(&engine, &MediaEngine::soundUnavailable);
        // The same engine played before: the hang this once caused must not come back.
        QVERIFY(engine.openAlarmTone());
        QVERIFY(engine.play());
        QTest::qWait(500);
        engine.stop();
        server->terminate();
        // Waits until the server has really exited, so the next play cannot reach it.
        QVERIFY(server->waitForFinished(5000));

        QVERIFY(engine.openAlarmTone());
        engine.play();
        QTRY_VERIFY_WITH_TIMEOUT(unavailable.size() >= 1, 10000);
        QVERIFY2(unavailable.at(0).at(0).toString().contains("Failed to connect"),
                 qPrintable(unavailable.at(0).at(0).toString()));
        QVERIFY(engine.isSoundless());
    }
};

int main(int argc, char *argv[])
{
    // The server's socket lives in a runtime folder of this test's own.
    QTemporaryDir runtime;
    // Owner-only permissions on the runtime folder that will hold the server socket.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // With no explicit server set, clients find the socket in the runtime folder above.
    qunsetenv("PULSE_SERVER");

    std::unique_ptr<QProcess> server;
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (!pulseaudio.isEmpty()) {
        server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs in the foreground, never exits when idle, skips the default configuration (-n), and
        // loads only a null sink and the local socket protocol.
        server->start(pulseaudio, {"--daemonize=no", "--exit-idle-time=-1", "-n",
                                   "--load=module-null-sink sink_name=nullsink rate=44100",
                                   "--load=module-native-protocol-unix"});
        QElapsedTimer t;
        t.start();
        bool up = false;
        // Polls `pactl info` every 50 ms until it succeeds, 10 s pass, or the server exits.
        while (!up && t.elapsed() < 10000 && server->state() != QProcess::NotRunning) {
            up = QProcess::execute(QStringLiteral("pactl"), {"info"}) == 0;
            if (!up)
                QThread::msleep(50);
        }
        if (!up)
            server.reset();
    }

    // Created only after the environment is set, so the media layer sees the private runtime
    // folder.
    QApplication app(argc, argv);
    TestMediaSound test;
    test.server = server.get();
    const int result = QTest::qExec(&test, argc, argv);
    // Stops the server this test started, so it does not outlive the run.
    if (server && server->state() != QProcess::NotRunning) {
        server->terminate();
        server->waitForFinished(5000);
    }
    return result;
}

#include "tst_MediaSound.moc"
