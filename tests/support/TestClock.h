// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

namespace khtest {

// A day and time for the faked clock.
QDateTime at(const QDate &day, int h, int m, int s = 0, int ms = 0);

// The faked clock, set to `start` and moving on with real time in steps of
// `stepMsecs`, so a program's own timers see the time pass as they would on
// a real desktop. The clock goes back to the wall when it is destroyed.
class RunningClock : public QObject
{
public:
    explicit RunningClock(const QDateTime &start, int stepMsecs = 50);
    ~RunningClock() override;

private:
    QTimer m_timer;
};

} // namespace khtest
