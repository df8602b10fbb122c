// SPDX-License-Identifier: GPL-3.0-or-later
#include "XServer.h"

#include <QFile>
#include <QThread>

namespace khbench {

XServer::~XServer()
{
    // terminate sends SIGTERM, and waitForFinished waits up to its default 30 s.
    m_server.terminate();
    m_server.waitForFinished();
}

bool XServer::start(const QSize &screen)
{
    // Takes the first display from :150 to :199 with no lock file in /tmp. If all are taken,
    // m_display stays empty.
    for (int n = 150; n < 200 && m_display.isEmpty(); ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            m_display = QStringLiteral(":%1").arg(n);
    }
    // Screen 0 at 24-bit depth; with -nolisten tcp, the server is reached only through its local
    // socket.
    m_server.start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted())
        return false;
    // A started process is not yet a server that accepts clients. An xdpyinfo exit of 0 proves it
    // answers, tried up to 100 times 50 ms apart (at least about 5 s).
    for (int tries = 0; tries < 100; ++tries) {
        QProcess probe;
        probe.setProcessEnvironment(environment());
        probe.start(QStringLiteral("xdpyinfo"), {});
        if (probe.waitForFinished() && probe.exitCode() == 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Removed so a Qt child is not held to an inherited platform such as offscreen and can open
    // windows on this server.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

} // namespace khbench
