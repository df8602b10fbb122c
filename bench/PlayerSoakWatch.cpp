// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerSoakWatch.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace khbench {

using Steady = std::chrono::steady_clock;

// The steady clock never jumps with wall-clock changes, so differences between two readings are
// safe to use as durations.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

// Indexed by Kind, so the order must follow the enum's order.
const char *const kKindNames[KindCount] = {"good .wav", "good .mp3", "missing file", "text named .mp3",
                                           "empty file", "cut .mp3"};

namespace {
// Indexed by Outcome, in the enum's order.
const char *const kOutcomeNames[OutcomeCount] = {"heard", "refused at open", "error (closed)", "late"};
// Indexed by Phase: one name for each of its five values, in order.
const char *const kPhaseNames[] = {"between cycles", "in open()", "in play()", "waiting for the outcome",
                                   "in stop()"};

// Nearest rank by truncation on a sorted copy; an empty list gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // With 10 values, p90 gives index 9 and p50 gives index 5; p99.99 gives 9.999, which truncates
    // to 9. The min keeps p100 (index 10) on the last element.
    return v[std::min(v.size() - 1, size_t(p / 100 * double(v.size())))];
}

} // namespace

// Shared by the event loop and the watchdog thread; its vectors and counts are read or written
// under stats.lock.
Stats stats;
// Set by each gap-meter tick and read by the watchdog to measure how long the loop has been
// silent.
std::atomic<qint64> lastTickNs{0};
std::atomic<int> currentCycle{0};
std::atomic<int> currentKind{0};
std::atomic<int> currentPhase{Idle};
std::atomic<qint64> startNs{0};
// Once true, the watchdog keeps polling but never acts.
std::atomic<bool> runOver{false};
std::atomic<pid_t> serverPid{0};
std::atomic<pid_t> loadPid{0};
int plannedCycles = 0;
double entryBoundMs = 0;
QString reportPath;

QString report(const QString &ending, bool hung, double hangMs)
{
    QString text;
    QTextStream out(&text);
    const double wall = double(nowNs() - startNs.load()) / 1e9;
    const std::vector<double> gaps = stats.gaps;
    // A frozen loop's gap never reaches the gaps list, so the watchdog's silence (hangMs) competes
    // for worst.
    const double worst = std::max(gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()), hangMs);
    const auto over = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > kGapLimitMs; });
    int late = 0;
    for (const auto &kind : stats.outcomes)
        late += kind[Late];
    // A pass needs no hang, no gap over 100 ms, no late entry, and every planned cycle run.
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
        // Only outcomes that occurred for this kind are listed.
        for (int o = 0; o < OutcomeCount; ++o)
            if (stats.outcomes[k][o])
                out << kOutcomeNames[o] << " " << stats.outcomes[k][o] << "; ";
        out << "\n";
    }
    return text;
}

void writeReport(const QString &text)
{
    // Flushed at once because the watchdog ends with _Exit, which skips flushing stdio buffers. An
    // empty reportPath writes stdout only.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    QFile file(reportPath);
    if (!reportPath.isEmpty() && file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

void killChildren()
{
    // Zero means the child was never started; kill with pid 0 would signal this whole process
    // group.
    for (const pid_t pid : {serverPid.load(), loadPid.load()})
        if (pid > 0)
            ::kill(pid, SIGKILL);
}

// _Exit skips destructors and atexit handlers. The status follows the shell's 128 + signal
// convention, for example SIGTERM (15) gives 143.
void onTerminate(int signal)
{
    killChildren();
    std::_Exit(128 + signal);
}

// Polls every 50 ms. With hangMs 5000 and the last tick 5.02 s ago, it fires. Once it fires it
// never returns: it reports, kills the children and exits with status 3.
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
        // Stack dumps go beside the report file, so without a report path no gdb is run.
        const QString stacks = reportPath.isEmpty() ? QString() : reportPath + QStringLiteral(".stacks");
        if (!stacks.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) {
            // gdb attaches to this process itself and prints every thread's backtrace in batch
            // mode; system() blocks until it is done.
            const QString command = QStringLiteral("gdb -p %1 -batch -ex 'thread apply all bt' >'%2' 2>&1")
                                        .arg(::getpid())
                                        .arg(stacks);
            // The stacks file is named in the ending only when gdb exited with status 0.
            if (std::system(command.toLocal8Bit().constData()) == 0)
                ending += QStringLiteral("; stacks in ") + stacks;
        }
        QString text;
        // The frozen loop may itself hold stats.lock, so waiting without a limit could freeze the
        // watchdog too. After 2 s it falls back to a short report built from the atomics alone.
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

void setUpGapMeter(QTimer &meter)
{
    // A precise timer keeps millisecond accuracy, so the 10 ms ticks are not coarsened and the
    // gaps stay comparable.
    meter.setTimerType(Qt::PreciseTimer);
    meter.setInterval(kTickMs);
    QObject::connect(&meter, &QTimer::timeout, [] {
        const qint64 now = nowNs();
        // exchange stores this tick and returns the previous one in one step. Ticks at 1000 ms and
        // 1012.5 ms give a gap of 12.5 ms.
        const double gap = double(now - lastTickNs.exchange(now)) / 1e6;
        // The lock is taken because the watchdog's report reads gaps from another thread.
        std::lock_guard<std::timed_mutex> hold(stats.lock);
        stats.gaps.push_back(gap);
    });
}

} // namespace khbench
