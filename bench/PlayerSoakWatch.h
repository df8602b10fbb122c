// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <sys/types.h>
#include <vector>

class QTimer;

// The player soak's watch on its own event loop: the gap meter, the watchdog
// thread that ends a run whose loop froze, and the report of what was measured.
namespace khbench {

qint64 nowNs();

constexpr double kGapLimitMs = 100;
constexpr int kTickMs = 10;

// What each entry is; every bad-file case the alarm's walk meets.
enum Kind { GoodWav, GoodMp3, Missing, TextMp3, Empty, CutMp3, KindCount };
extern const char *const kKindNames[KindCount];

enum Outcome { Heard, Refused, Failed, Late, OutcomeCount };

enum Phase { Idle, Opening, Playing, Waiting, Stopping };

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

extern Stats stats;
extern std::atomic<qint64> lastTickNs;
extern std::atomic<int> currentCycle;
extern std::atomic<int> currentKind;
extern std::atomic<int> currentPhase;
extern std::atomic<qint64> startNs;
extern std::atomic<bool> runOver;
extern std::atomic<pid_t> serverPid;
extern std::atomic<pid_t> loadPid;
extern int plannedCycles;
extern double entryBoundMs;
extern QString reportPath;

// The report, from whatever is measured so far. `ending` says how the run ended.
QString report(const QString &ending, bool hung, double hangMs);
void writeReport(const QString &text);
void killChildren();
// Ended from outside (a time limit, Ctrl+C): take the server and the load along.
void onTerminate(int signal);
// Notices a loop that has stopped ticking for good, says where it stopped
// (with every thread's stack when gdb is there) and ends the run, instead of
// letting it hang until a time limit kills it without a word.
void watchdog(qint64 hangMs);
// The gap meter: a tick every 10 ms; the time between two ticks is how
// long the loop could not serve a click.
void setUpGapMeter(QTimer &meter);

} // namespace khbench
