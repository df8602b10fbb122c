// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/core/CommandLine.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QApplication;

namespace kh {

class SingleInstance;

// Who a program is, as its start-up names it.
struct ProgramIdentity
{
    QString command;   // the command, also the settings and running-copy name
    QString summary;   // the line --help prints
    QString title;     // what message boxes show when they name none
    QString desktopId; // the desktop entry and icon, "org.kestrelholm.Name"
    QList<RemoteCommand> commands = {}; // switches handed to the running copy
    // Places its windows at stored screen positions or follows the pointer
    // outside them: runs through X11 where it is offered (see
    // preferX11WhereOffered).
    bool needsScreenPositions = false;
};

// The window system a program that needs screen positions asks Qt for, given
// the environment it was started in: "xcb" when a Wayland session also
// offers an X display (Xwayland) and the user has chosen no platform; else
// empty, and Qt chooses as usual.
QByteArray platformForScreenPositions(const QByteArray &qpaPlatform, const QByteArray &waylandDisplay,
                                      const QByteArray &x11Display);

// For such a program, before its application is made: Wayland tells a client
// neither where its windows are nor where the pointer is outside them, and
// lets it place no window, so the program runs through Xwayland when the
// session offers it. Without an X display it stays on Wayland and does what
// can be done there (see globalPlacesKnown in WindowKit).
void preferX11WhereOffered();

// Every program's start: answers --help and --version (before any display
// is needed); hands one of the program's commands to its running copy and
// returns sendToRunningCopy()'s status; else makes the application, names
// it and its desktop entry, and returns what `body` returns (usually
// app.exec()).
int runProgram(int &argc, char **argv, const ProgramIdentity &program,
               const std::function<int(QApplication &)> &body);

// The end of a start that found another copy running (`instance` did not
// claim): 0 when that copy answered and came forward. Else the user is told
// that it does not answer, on standard error and, when standard error is no
// terminal (a start from the menu, autostart), in a message box, and it is 1.
int endSecondStart(const SingleInstance &instance);

// Sends `command` to the program's running copy, needing no display: 0 when
// that copy took it (printing the command's idle note when it had nothing to
// do); else 1 with the reason on standard error: no copy runs (none is
// started), it does not answer, it is a build that does not know the
// command, or it had nothing to do and the command says that fails.
int sendToRunningCopy(const ProgramIdentity &program, const QString &command);

// Common start-up of every program: names, font fallbacks, the title that
// message boxes show when they name none.
void initApplication(QApplication &app, const QString &programName, const QString &title);

// The program's title: the one given to initApplication, else the
// application display name.
QString programTitle();

} // namespace kh
