// SPDX-License-Identifier: GPL-3.0-or-later
// Soak of the playback engine: thousands of open/play/stop cycles through the
// real MediaEngine, good files mixed with every kind of bad one, into a
// private PulseAudio null sink, beside one busy process. A gap meter on the
// event loop and a watchdog thread tell whether the loop ever went silent
// for more than 100 ms or froze for good, and whether every entry ended as
// heard, refused or failed in time. Only MediaEngine's public interface is
// used, so the same harness measures any backend behind it.
//
//   bench_player_soak [--cycles N] [--entry-bound-ms MS] [--hang-ms MS]
//                     [--time-limit-s S] [--seed N] [--no-load]
#include "PlayerSoakWatch.h"

#include "common/audio/MediaEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

using namespace khbench;

namespace {

// A PulseAudio server of the run's own with one null sink, in a runtime
// folder of its own.
bool startServer(QProcess *server)
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty())
        return false;
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->start(pulseaudio, {"--daemonize=no", "--exit-idle-time=-1", "-n", "--log-level=error",
                               "--load=module-null-sink sink_name=nullsink rate=44100",
                               "--load=module-native-protocol-unix"});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && server->state() != QProcess::NotRunning) {
        QProcess info;
        info.start(QStringLiteral("pactl"), {"info"});
        if (info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0) {
            serverPid = pid_t(server->processId());
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool sox(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("sox"), args) == 0;
}

// The entries: short good files made with sox, and the bad cases.
bool makeFiles(const QDir &dir, QString paths[KindCount])
{
    for (int k = 0; k < KindCount; ++k)
        paths[k] = dir.filePath(QStringList{"good.wav", "good.mp3", "gone/missing.mp3", "notes.mp3", "empty.mp3",
                                            "cut.mp3"}[k]);
    if (!sox({"-n", "-r", "44100", "-c", "2", "-b", "16", paths[GoodWav], "synth", "0.5", "sine", "440", "vol", "0.3"})
        || !sox({paths[GoodWav], paths[GoodMp3]}))
        return false;
    QFile text(paths[TextMp3]), empty(paths[Empty]), good(paths[GoodMp3]), cut(paths[CutMp3]);
    if (!text.open(QIODevice::WriteOnly) || !empty.open(QIODevice::WriteOnly) || !good.open(QIODevice::ReadOnly)
        || !cut.open(QIODevice::WriteOnly))
        return false;
    text.write("Shopping list\nmilk\nbread\n");
    // Ends in the middle of a frame, as a copy broken off does.
    const QByteArray whole = good.readAll();
    cut.write(whole.left(whole.size() * 2 / 5 + 7));
    return true;
}

// The cycles, one after the other, each driven by the event loop.
class Soak : public QObject
{
public:
    Soak(const QString *paths, int cycles, double boundMs, double timeLimitS, unsigned seed)
        : m_paths(paths)
        , m_cycles(cycles)
        , m_boundMs(boundMs)
        , m_timeLimitS(timeLimitS)
        , m_random(seed)
    {
        connect(&m_engine, &kh::MediaEngine::stateChanged, this, &Soak::check);
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, &Soak::check);
    }

    void start()
    {
        m_wall.start();
        QTimer::singleShot(0, this, &Soak::next);
    }

    QString ending;

private:
    void next()
    {
        if (m_done >= m_cycles) {
            ending = QStringLiteral("all cycles run");
            QCoreApplication::quit();
            return;
        }
        if (m_timeLimitS > 0 && m_wall.elapsed() / 1000.0 >= m_timeLimitS) {
            ending = QStringLiteral("time limit of %1 s reached").arg(m_timeLimitS);
            QCoreApplication::quit();
            return;
        }
        m_kind = Kind(std::uniform_int_distribution<int>(0, KindCount - 1)(m_random));
        currentCycle = m_done + 1;
        currentKind = m_kind;
        m_clock.start();
        currentPhase = Opening;
        const bool opened = m_engine.open(m_paths[m_kind]);
        if (!opened) {
            finish(Refused);
            return;
        }
        currentPhase = Playing;
        if (!m_engine.play()) {
            finish(Failed);
            return;
        }
        currentPhase = Waiting;
        m_waiting = true;
        m_poll.start();
        check();
    }

    void check()
    {
        if (!m_waiting)
            return;
        const auto state = m_engine.state();
        if (state == kh::MediaEngine::Closed)
            finish(Failed);
        else if (state == kh::MediaEngine::Stopped || m_engine.isUnderway())
            finish(Heard); // underway, or already played to its end
        else if (m_clock.nsecsElapsed() / 1e6 > m_boundMs)
            finish(Late);
    }

    void finish(Outcome outcome)
    {
        const double ms = m_clock.nsecsElapsed() / 1e6;
        m_waiting = false;
        m_poll.stop();
        {
            std::lock_guard<std::timed_mutex> hold(stats.lock);
            stats.toOutcome[m_kind].push_back(ms);
            stats.outcomes[m_kind][outcome]++;
            stats.cycles = ++m_done;
            if (outcome == Late && stats.firstLate.isEmpty())
                stats.firstLate = QStringLiteral("cycle %1, %2").arg(m_done).arg(QLatin1String(kKindNames[m_kind]));
        }
        currentPhase = Stopping;
        m_engine.stop();
        currentPhase = Idle;
        if (m_done % 500 == 0) {
            std::printf("  %d cycles, %.0f s\n", m_done, m_wall.elapsed() / 1000.0);
            std::fflush(stdout);
        }
        QTimer::singleShot(0, this, &Soak::next);
    }

    const QString *m_paths;
    const int m_cycles;
    const double m_boundMs;
    const double m_timeLimitS;
    std::mt19937 m_random;
    kh::MediaEngine m_engine;
    QTimer m_poll;
    QElapsedTimer m_clock, m_wall;
    Kind m_kind = GoodWav;
    int m_done = 0;
    bool m_waiting = false;
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qunsetenv("PULSE_SERVER");
    // The backend's complaints about each bad file would drown the report.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia*=false"));

    QCoreApplication app(argc, argv);
    std::signal(SIGTERM, onTerminate);
    std::signal(SIGINT, onTerminate);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"cycles", "Open/play/stop cycles to run (default 15000).", "n", "15000"});
    options.addOption({"entry-bound-ms", "An entry without an outcome after this long is late (default 3000).",
                       "ms", "3000"});
    options.addOption({"hang-ms", "An event loop silent this long counts as frozen and ends the run (default 10000).",
                       "ms", "10000"});
    options.addOption({"time-limit-s", "Start no cycle after this many seconds (default: none).", "s", "0"});
    options.addOption({"seed", "Seed of the order of entries (default 1).", "n", "1"});
    options.addOption({"no-load", "Run without the busy process beside it."});
    options.process(app);
    plannedCycles = options.value("cycles").toInt();
    entryBoundMs = options.value("entry-bound-ms").toDouble();
    reportPath = qEnvironmentVariable("KH_BENCH_OUT");

    QTemporaryDir dir;
    QString paths[KindCount];
    if (!makeFiles(QDir(dir.path()), paths)) {
        std::fputs("player soak: cannot make the test files (needs sox with MP3 support)\n", stderr);
        return 1;
    }
    QProcess server;
    if (!startServer(&server)) {
        std::fputs("player soak: cannot start a private PulseAudio server\n", stderr);
        return 1;
    }
    // One core kept busy at ordinary priority: a machine doing something else.
    QProcess load;
    if (!options.isSet("no-load")) {
        load.start(QStringLiteral("/bin/sh"), {"-c", "while :; do :; done"});
        load.waitForStarted();
        loadPid = pid_t(load.processId());
    }

    std::printf("player soak: %d cycles, entries late after %.0f ms, frozen after %s ms, load %s\n", plannedCycles,
                entryBoundMs, qPrintable(options.value("hang-ms")), options.isSet("no-load") ? "off" : "one busy process");
    std::fflush(stdout);

    QTimer meter;
    setUpGapMeter(meter);
    Soak soak(paths, plannedCycles, entryBoundMs, options.value("time-limit-s").toDouble(),
              options.value("seed").toUInt());
    startNs = nowNs();
    lastTickNs = nowNs();
    meter.start();
    std::thread(watchdog, options.value("hang-ms").toLongLong()).detach();
    soak.start();
    app.exec();
    runOver = true;
    meter.stop();

    QString text;
    {
        std::lock_guard<std::timed_mutex> hold(stats.lock);
        text = report(soak.ending, false, 0);
    }
    writeReport(text);
    load.kill();
    load.waitForFinished();
    server.terminate();
    server.waitForFinished(5000);
    return text.contains(QLatin1String(": PASS")) ? 0 : 1;
}
