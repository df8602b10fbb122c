// SPDX-License-Identifier: GPL-3.0-or-later
// What an alarm does when its sound breaks: the playback helper frozen or
// crashed, the sound server killed while it plays, a server without any
// output device, no server at all. An alarm walks a playlist through the
// real MediaEngine and kh-player into a PulseAudio server private to this
// test. In every case the program's event loop keeps turning, sound comes
// back (or the tone rings) within a stated time, and where nothing can play
// the engine says so, so the alarm is shown instead of heard.
#include "common/audio/MediaEngine.h"
#include "common/audio/PlaylistWalker.h"
#include "common/audio/Wav.h"
#include "common/core/SafeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using kh::MediaEngine;
using kh::PlaylistWalker;

enum class Fault { Frozen, Crashed, ServerKilled, NoOutput, Unreachable };
Q_DECLARE_METATYPE(Fault)

namespace {

// The longest the event loop may go unserved: a window would freeze.
constexpr qint64 kStallMs = 100;
// A helper that hangs is noticed after MediaEngine::kHeartbeatTimeoutMs;
// then a fresh one opens the next entry and plays it for a moment.
constexpr int kAfterHangMs = MediaEngine::kHeartbeatTimeoutMs + 1500;
// A helper that dies is noticed at once.
constexpr int kAfterCrashMs = 1500;
// A sound server that is missing, or has no output, is reported this soon.
constexpr int kSoundlessMs = 1000;
// Once the server is back, the walk's next try plays: it waits
// PlaylistWalker::kTryMs between rounds that found nothing.
constexpr int kResumeMs = PlaylistWalker::kTryMs + 2200;

// The longest gap between turns of the event loop, by a 10 ms timer.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_since.restart()); });
        reset();
        m_timer.start();
    }
    // After the test itself blocked (setting up a fault).
    void reset()
    {
        m_since.start();
        m_longest = 0;
    }
    qint64 longest()
    {
        m_longest = qMax(m_longest, m_since.elapsed());
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Running kh-player processes started by this test.
QList<pid_t> helpers()
{
    QList<pid_t> found;
    const QString self = QString::number(getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const int close = text.lastIndexOf(')');
        const QStringList rest = text.mid(close + 2).split(' ');
        if (text.contains(QLatin1String("(kh-player)")) && rest.size() > 2 && rest.at(1) == self
            && rest.at(0) != QLatin1String("Z"))
            found << pid_t(entry.toInt());
    }
    return found;
}

// A PulseAudio server of this test's own at a fixed socket, which the helper
// reaches through PULSE_SERVER (set in main()).
class Server
{
public:
    explicit Server(const QString &dir)
        : m_dir(dir)
    {
    }
    ~Server() { stop(); }

    static QString socket(const QString &dir) { return dir + QStringLiteral("/native"); }

    // Starts it and, unless asked not to, waits until it answers (blocking:
    // only while setting up).
    void start(bool withSink, bool wait = true)
    {
        QDir().mkpath(m_dir + QStringLiteral("/run"));
        QFile::setPermissions(m_dir + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir + QStringLiteral("/run"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        QStringList args{QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                         QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=0"),
                         QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket(m_dir))};
        if (withSink)
            args << QStringLiteral("--load=module-null-sink sink_name=nullsink rate=44100");
        m_server.start(QStringLiteral("pulseaudio"), args);
        if (!wait)
            return;
        QElapsedTimer t;
        t.start();
        while (!answers() && t.elapsed() < 10000)
            QThread::msleep(50);
        if (withSink)
            warmUp();
    }
    static bool answers()
    {
        QProcess pactl;
        pactl.setStandardOutputFile(QProcess::nullDevice());
        pactl.setStandardErrorFile(QProcess::nullDevice());
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    }
    // An output device arrives (a sound card plugged in).
    void addSink()
    {
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                                    QStringLiteral("sink_name=nullsink"), QStringLiteral("rate=44100")});
        warmUp();
    }
    // Killed at once; nothing waits for it here.
    void kill()
    {
        if (m_server.state() != QProcess::NotRunning)
            ::kill(pid_t(m_server.processId()), SIGKILL);
        if (m_listener.state() != QProcess::NotRunning)
            ::kill(pid_t(m_listener.processId()), SIGKILL);
    }
    void stop()
    {
        kill();
        m_server.waitForFinished(5000);
        m_listener.waitForFinished(5000);
    }

private:
    // A listener at the sink's monitor keeps an idle null sink from
    // rendering in two-second blocks, and a first stream takes the slow start
    // a fresh server gives it (see tests/support/with-sound-server).
    void warmUp()
    {
        m_listener.setStandardOutputFile(QProcess::nullDevice());
        m_listener.start(QStringLiteral("parec"), {QStringLiteral("--latency-msec=20"),
                                                   QStringLiteral("--device=nullsink.monitor")});
        QProcess pacat;
        pacat.start(QStringLiteral("pacat"), {QStringLiteral("--latency-msec=20")});
        pacat.write(QByteArray(4410, '\0'));
        pacat.closeWriteChannel();
        pacat.waitForFinished(5000);
    }

    QString m_dir;
    QProcess m_server;
    QProcess m_listener;
};

} // namespace

class TestPlayerFaults : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_songs[2];

    struct Rig
    {
        MediaEngine engine;
        QStringListModel list;
        QItemSelectionModel position{&list};
        PlaylistWalker walker{&engine, &position};
        QSignalSpy soundless{&engine, &MediaEngine::soundUnavailable};
        // Whether the engine itself said soundless when it told so.
        bool soundlessWhenTold = false;
        int starts = 0;

        explicit Rig(const QStringList &entries)
        {
            list.setStringList(entries);
            engine.setAlarmRole(true);
            QObject::connect(&walker, &PlaylistWalker::started, &walker, [this] { ++starts; });
            QObject::connect(&engine, &MediaEngine::soundUnavailable, &walker,
                             [this] { soundlessWhenTold = soundlessWhenTold || engine.isSoundless(); });
        }
        // Sound goes out: something plays, and has played for a moment.
        bool sounding() const { return engine.state() == MediaEngine::Playing && engine.positionSeconds() > 0.3; }
    };

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        for (int i = 0; i < 2; ++i) {
            m_songs[i] = m_dir->filePath(QStringLiteral("song %1.wav").arg(i + 1));
            QVERIFY(kh::writeFileAtomically(m_songs[i], kh::sineWav(6, 440 + 110 * i)));
        }
        qputenv("PULSE_SERVER", "unix:" + Server::socket(m_dir->path()).toLocal8Bit());
    }
    void cleanup() { m_dir.reset(); }

    void faultTable_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("helper frozen") << Fault::Frozen;
        QTest::newRow("helper crashed") << Fault::Crashed;
        QTest::newRow("server killed mid-play") << Fault::ServerKilled;
        QTest::newRow("no output device") << Fault::NoOutput;
        QTest::newRow("server unreachable at start") << Fault::Unreachable;
    }
    void faultTable()
    {
        QFETCH(Fault, fault);
        Server server(m_dir->path());
        if (fault != Fault::Unreachable)
            server.start(fault != Fault::NoOutput);
        if (fault != Fault::Unreachable)
            QVERIFY2(server.answers(), "no PulseAudio server could be started");

        Rig rig({m_songs[0], m_songs[1]});
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        rig.walker.start(0);

        switch (fault) {
        case Fault::Frozen:
        case Fault::Crashed: {
            QTRY_VERIFY_WITH_TIMEOUT(rig.sounding(), 5000);
            const QList<pid_t> before = helpers();
            QCOMPARE(before.size(), 1);
            const int starts = rig.starts;
            clock.restart();
            ::kill(before.first(), fault == Fault::Frozen ? SIGSTOP : SIGSEGV);
            // The next entry plays, in a fresh helper.
            const int bound = fault == Fault::Frozen ? kAfterHangMs : kAfterCrashMs;
            QTRY_VERIFY_WITH_TIMEOUT(rig.starts > starts && rig.sounding(), bound);
            qInfo("sound again %lld ms after the fault", clock.elapsed());
            QCOMPARE(rig.engine.currentFile(), m_songs[1]);
            QVERIFY(!helpers().contains(before.first()));
            QCOMPARE(rig.soundless.size(), 0);
            break;
        }
        case Fault::ServerKilled: {
            QTRY_VERIFY_WITH_TIMEOUT(rig.sounding(), 5000);
            clock.restart();
            server.kill();
            QTRY_VERIFY_WITH_TIMEOUT(rig.soundless.size() > 0, kSoundlessMs);
            qInfo("told soundless %lld ms after the server was killed: %s", clock.elapsed(),
                  qPrintable(rig.soundless.first().first().toString()));
            break;
        }
        case Fault::NoOutput:
        case Fault::Unreachable:
            QTRY_VERIFY_WITH_TIMEOUT(rig.soundless.size() > 0, kSoundlessMs);
            qInfo("told soundless %lld ms after the start: %s", clock.elapsed(),
                  qPrintable(rig.soundless.first().first().toString()));
            QVERIFY(rig.soundlessWhenTold);
            break;
        }
        QVERIFY2(meter.longest() < kStallMs, qPrintable(QStringLiteral("the event loop stalled %1 ms").arg(meter.longest())));
        if (fault == Fault::Frozen || fault == Fault::Crashed) {
            rig.walker.stop();
            return;
        }

        // The walk goes on meanwhile, and sound comes back with the server
        // or the device.
        QTest::qWait(1500);
        QVERIFY(rig.walker.isRunning());
        QVERIFY2(meter.longest() < kStallMs, qPrintable(QStringLiteral("the event loop stalled %1 ms").arg(meter.longest())));
        if (fault == Fault::NoOutput) {
            server.addSink();
        } else {
            server.stop();
            server.start(true);
        }
        meter.reset();
        clock.restart();
        QTRY_VERIFY_WITH_TIMEOUT(rig.sounding(), kResumeMs);
        qInfo("sound again %lld ms after the repair", clock.elapsed());
        QVERIFY2(meter.longest() < kStallMs, qPrintable(QStringLiteral("the event loop stalled %1 ms").arg(meter.longest())));
        rig.walker.stop();
    }

    // The helper killed while the alarm rings on an output it unmuted: the
    // one started in its place puts the user's mute back when the alarm is
    // silenced, rather than leaving the output loud.
    void mutedOutputComesBackAfterTheHelperWasKilled()
    {
        // The saved setting lives in a runtime folder of this test's own.
        const QString runtime = m_dir->filePath(QStringLiteral("client-run"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        Server server(m_dir->path());
        server.start(true);
        QVERIFY2(server.answers(), "no PulseAudio server could be started");
        QCOMPARE(QProcess::execute(QStringLiteral("pactl"), {"set-sink-mute", "nullsink", "1"}), 0);
        const auto muted = [] {
            QProcess p;
            p.start(QStringLiteral("pactl"), {"get-sink-mute", "nullsink"});
            p.waitForFinished(5000);
            return p.readAllStandardOutput().contains("yes");
        };

        Rig rig({m_songs[0], m_songs[1]});
        rig.walker.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.sounding() && !muted(), 5000);
        const QList<pid_t> before = helpers();
        QCOMPARE(before.size(), 1);
        const int starts = rig.starts;
        ::kill(before.first(), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(rig.starts > starts && rig.sounding(), kAfterCrashMs);
        QVERIFY(!muted());

        rig.walker.stop();
        rig.engine.setAlarmRole(false); // the alarm is silenced
        QTRY_VERIFY_WITH_TIMEOUT(muted(), 3000);
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // Helpers that hang on every file, one after another (a media library
    // that deadlocks): after MediaEngine::kFailuresBeforeTone of them the
    // alarm rings with the built-in tone, which needs no media library,
    // long before the walk would have gone through its playlist.
    void toneStandsInForAMediaLibraryThatKeepsHanging()
    {
        Server server(m_dir->path());
        server.start(true);
        QVERIFY2(server.answers(), "no PulseAudio server could be started");
        QStringList playlist;
        for (int i = 0; i < 5; ++i)
            playlist << m_songs[0] << m_songs[1];
        Rig rig(playlist);
        StallMeter meter;
        QList<pid_t> frozen;
        QTimer freezer;
        freezer.setInterval(5);
        QObject::connect(&freezer, &QTimer::timeout, [&] {
            // Every helper is frozen as soon as it shows, before it can get a
            // file going (a file that plays resets the count, as it should).
            if (rig.engine.isAlarmTone())
                return;
            for (pid_t pid : helpers()) {
                if (!frozen.contains(pid)) {
                    ::kill(pid, SIGSTOP);
                    frozen << pid;
                }
            }
        });
        freezer.start();
        QElapsedTimer clock;
        clock.start();

        rig.walker.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine.isAlarmTone() && rig.sounding(),
                                 MediaEngine::kFailuresBeforeTone * (MediaEngine::kHeartbeatTimeoutMs + 500) + 1500);
        qInfo("the tone after %lld ms and %lld frozen helpers", clock.elapsed(), qint64(frozen.size()));
        // One more where a helper still got its file playing before it was
        // frozen (a loaded machine): that file's start counts as heard.
        QVERIFY2(frozen.size() >= MediaEngine::kFailuresBeforeTone
                     && frozen.size() <= MediaEngine::kFailuresBeforeTone + 1,
                 qPrintable(QStringLiteral("%1 frozen helpers").arg(frozen.size())));
        QCOMPARE(rig.soundless.size(), 0);
        QVERIFY2(meter.longest() < kStallMs, qPrintable(QStringLiteral("the event loop stalled %1 ms").arg(meter.longest())));
        freezer.stop();
        rig.walker.stop();
        for (pid_t pid : frozen)
            ::kill(pid, SIGKILL);
    }
};

int main(int argc, char *argv[])
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
        qWarning("needs pulseaudio");
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestPlayerFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PlayerFaults.moc"
