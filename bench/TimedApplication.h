// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>

#include <vector>

namespace khbench {

// The application, timing each event it delivers while asked to: the
// longest single one shows which of the show's turns would stall it.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override;
    // This thread's CPU time so far, in milliseconds.
    static double threadCpu();

    bool recording = false;
    double longest = 0;
    double longestWorked = 0; // of that event, the time the thread ran
    double mostWork = 0;      // the most any one event ran
    QString what;
    QObject *timed = nullptr; // whose timer events are kept one by one
    std::vector<double> ticks;
};

} // namespace khbench
