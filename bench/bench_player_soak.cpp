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
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

constexpr double kGapLimitMs = 100;
constexpr int kTickMs = 10;

// What each entry is; every bad-file case the alarm's walk meets.
enum Kind { GoodWav, GoodMp3, Missing, TextMp3, Empty, CutMp3, KindCount };
const char *const kKindNames[KindCount] = {"good .wav", "good .mp3", "missing file", "text named .mp3",
                                           "empty file", "cut .mp3"};

enum Outcome { Heard, Refused, Failed, Late, OutcomeCount };
const char *const kOutcomeNames[OutcomeCount] = {"heard", "refused at open", "error (closed)", "late"};

enum Phase { Idle, Opening, Playing, Waiting, Stopping };
const char *const kPhaseNames[] = {"between cycles", "in open()", "in play()", "waiting for the outcome",
                                   "in stop()"};

// Everything measured; the event loop writes it, the watchdog reads it when
// the loop has frozen (under a lock it gives up on after a while).
struct Stats {
    std::timed_mutex lock;
    std::vector<double> gaps; // ms between gap-meter ticks
    std::vector<double> toOutcome[KindCount];
    int outcomes[KindCount][OutcomeCount] = {};
    int cycles = 0;
    QString firstLate;
};

Stats stats;
std::atomic<qint64> lastTickNs{0};
std::atomic<int> currentCycle{0};
std::atomic<int> currentKind{0};
std::atomic<int> currentPhase{Idle};
std::atomic<qint64> startNs{0};
std::atomic<bool> runOver{false};
std::atomic<pid_t> serverPid{0};
std::atomic<pid_t> loadPid{0};
int plannedCycles = 0;
double entryBoundMs = 0;
QString reportPath;

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100 * double(v.size())))];
}

// The report, from whatever is measured so far. `ending` says how the run ended.
QString report(const QString &ending, bool hung, double hangMs)
{
    QString text;
    QTextStream out(&text);
    const double wall = double(nowNs() - startNs.load()) / 1e9;
    const std::vector<double> gaps = stats.gaps;
    const double worst = std::max(gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()), hangMs);
    const auto over = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > kGapLimitMs; });
    int late = 0;
    for (const auto &kind : stats.outcomes)
        late += kind[Late];
    const bool pass = !hung && over == 0 && late == 0 && stats.cycles == plannedCycles;
    out << "player soak: " << (pass ? "PASS" : "FAIL") << " (" << ending << ")\n";
    out << "  cycles: " << stats.cycles << " of " << plannedCycles << ", wall time " << QString::number(wall, 'f', 1)
        << " s\n";
    out << "  hangs (event loop frozen until the watchdog gave up): " << (hung ? 1 : 0) << "\n";
    out << "  entries late (no outcome within " << entryBoundMs << " ms): " << late << "\n";
    if (!stats.firstLate.isEmpty())
        out << "    first: " << stats.firstLate << "\n";
    out << "  event loop gaps (" << kTickMs << " ms timer, " << gaps.size() << " ticks): worst "
        << QString::number(worst, 'f', 1) << " ms; over " << kGapLimitMs << " ms: " << over << "\n";
    out << "    percentiles ms: p50 " << QString::number(percentile(gaps, 50), 'f', 1) << ", p90 "
        << QString::number(percentile(gaps, 90), 'f', 1) << ", p99 " << QString::number(percentile(gaps, 99), 'f', 1)
        << ", p99.9 " << QString::number(percentile(gaps, 99.9), 'f', 1) << ", p99.99 "
        << QString::number(percentile(gaps, 99.99), 'f', 1) << "\n";
    out << "  time to outcome per kind (ms, median / worst) and outcomes:\n";
    for (int k = 0; k < KindCount; ++k) {
        const auto &t = stats.toOutcome[k];
        out << "    " << QString::fromLatin1(kKindNames[k]).leftJustified(16) << " n=" << QString::number(t.size()).leftJustified(6)
            << QString::number(percentile(t, 50), 'f', 1) << " / "
            << QString::number(t.empty() ? 0 : *std::max_element(t.begin(), t.end()), 'f', 1) << "  ";
        for (int o = 0; o < OutcomeCount; ++o)
            if (stats.outcomes[k][o])
                out << kOutcomeNames[o] << " " << stats.outcomes[k][o] << "; ";
        out << "\n";
    }
    return text;
}

void writeReport(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    QFile file(reportPath);
    if (!reportPath.isEmpty() && file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

void killChildren()
{
    for (const pid_t pid : {serverPid.load(), loadPid.load()})
        if (pid > 0)
            ::kill(pid, SIGKILL);
}

// Ended from outside (a time limit, Ctrl+C): take the server and the load along.
void onTerminate(int signal)
{
    killChildren();
    std::_Exit(128 + signal);
}

// Notices a loop that has stopped ticking for good, says where it stopped
// (with every thread's stack when gdb is there) and ends the run, instead of
// letting it hang until a time limit kills it without a word.
void watchdog(qint64 hangMs)
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double silentMs = double(nowNs() - lastTickNs.load()) / 1e6;
        if (runOver || silentMs < double(hangMs))
            continue;
        const int kind = currentKind.load();
        QString ending = QStringLiteral("event loop frozen for %1 ms at cycle %2, %3, %4")
                             .arg(silentMs, 0, 'f', 0)
                             .arg(currentCycle.load())
                             .arg(QLatin1String(kKindNames[kind]), QLatin1String(kPhaseNames[currentPhase.load()]));
        const QString stacks = reportPath.isEmpty() ? QString() : reportPath + QStringLiteral(".stacks");
        if (!stacks.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) {
            const QString command = QStringLiteral("gdb -p %1 -batch -ex 'thread apply all bt' >'%2' 2>&1")
                                        .arg(::getpid())
                                        .arg(stacks);
            if (std::system(command.toLocal8Bit().constData()) == 0)
                ending += QStringLiteral("; stacks in ") + stacks;
        }
        QString text;
        if (stats.lock.try_lock_for(std::chrono::seconds(2))) {
            text = report(ending, true, silentMs);
            stats.lock.unlock();
        } else {
            text = QStringLiteral("player soak: FAIL (%1)\n  cycles: %2 of %3 (figures locked by the frozen loop)\n")
                       .arg(ending)
                       .arg(currentCycle.load())
                       .arg(plannedCycles);
        }
        writeReport(text);
        killChildren();
        std::_Exit(3);
    }
}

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

    // The gap meter: a tick every 10 ms; the time between two ticks is how
    // long the loop could not serve a click.
    QTimer meter;
    meter.setTimerType(Qt::PreciseTimer);
    meter.setInterval(kTickMs);
    QObject::connect(&meter, &QTimer::timeout, [] {
        const qint64 now = nowNs();
        const double gap = double(now - lastTickNs.exchange(now)) / 1e6;
        std::lock_guard<std::timed_mutex> hold(stats.lock);
        stats.gaps.push_back(gap);
    });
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
