// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimedApplication.h"

#include <QElapsedTimer>

#include <algorithm>
#include <ctime>

namespace khbench {

bool TimedApplication::notify(QObject *receiver, QEvent *event)
{
    // Outside recording, events are delivered without any timing cost.
    if (!recording)
        return QApplication::notify(receiver, event);
    const QEvent::Type type = event->type();
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpu();
    const bool done = QApplication::notify(receiver, event);
    const double took = timer.nsecsElapsed() / 1e6;
    // Wall time minus thread CPU time separates waiting for a core from the handler's own work.
    const double worked = threadCpu() - cpuBefore;
    // Only the single longest event is kept, with what it was and to whom it went.
    if (took > longest) {
        longest = took;
        longestWorked = worked;
        what = QStringLiteral("%1 to %2 %3").arg(int(type)).arg(QString::fromLatin1(receiver->metaObject()->className()), receiver->objectName());
    }
    mostWork = std::max(mostWork, worked);
    // Only the timed object's timer events are listed one by one; all other events feed the maxima
    // alone.
    if (receiver == timed && type == QEvent::Timer)
        ticks.push_back(took);
    return done;
}

double TimedApplication::threadCpu()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds to milliseconds: 2 s and 500000 ns give 2000.5 ms.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace khbench
