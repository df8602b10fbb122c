// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

namespace khbench {

// A private Xvfb of a given size on a free display, for the benchmarks'
// real windows and for feh.
class XServer
{
public:
    ~XServer();
    // True once the server answers.
    bool start(const QSize &screen);
    // The system's environment pointed at this server.
    QProcessEnvironment environment() const;

private:
    QString m_display;
    QProcess m_server;
};

} // namespace khbench
