// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "common/core/CommandLine.h"
#include "common/core/SingleInstance.h"
#include "DesktopIdentity.h"
#include "Layout.h"
#include "MsgBox.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace kh {

namespace {
QString g_title;
}

// Each step returns before the next needs more: the standard options and a command for the running
// copy are settled without a display, so a QApplication, which opens one, is made only when the
// program itself is to run.
int runProgram(int &argc, char **argv, const ProgramIdentity &program,
               const std::function<int(QApplication &)> &body)
{
    // A negative result means none of the standard options was given; zero or more is the exit
    // status the start ends with, returned unchanged.
    const int answered = CommandLine::answerStandardOptions(argc, argv, program.command, program.summary, QString(),
                                                            program.commands);
    if (answered >= 0)
        return answered;
    const CommandLine::Request request = CommandLine::parse(CommandLine::arguments(argc, argv), program.commands);
    // More than one command was given: status 2 and one line on standard error, with no
    // application made.
    if (request.what == CommandLine::Asked::Conflict) {
        std::fprintf(stderr, "%s: give one command at a time.\n", qPrintable(program.command));
        return 2;
    }
    // Only a core application is made, so a command can be handed to the running copy from a shell
    // that has no display.
    if (request.what == CommandLine::Asked::Command) {
        QCoreApplication core(argc, argv);
        core.setApplicationName(program.command);
        return sendToRunningCopy(program, request.command);
    }
    // This must come before the QApplication below: Qt picks its platform from QT_QPA_PLATFORM
    // when the application is made, and a later change has no effect.
    if (program.needsScreenPositions)
        preferX11WhereOffered();
    QApplication app(argc, argv);
    initApplication(app, program.command, program.title);
    // After the application exists, since apply sets the application-wide desktop file name and
    // window icon.
    DesktopIdentity::apply(program.desktopId);
    return body(app);
}

int endSecondStart(const SingleInstance &instance)
{
    // The other copy came forward, so this start ends quietly with status 0.
    if (instance.otherCopyAnswered())
        return 0;
    const QString command = QCoreApplication::applicationName();
    const qint64 pid = instance.otherCopyProcess();
    // A pid of zero or less leaves the process part out; pid 4321 gives " (process 4321)".
    const QString process = pid > 0 ? QStringLiteral(" (process %1)").arg(pid) : QString();
    std::fprintf(stderr, "%s: another copy is running%s but does not answer (%s). End it, or wait until it answers, "
                         "then start %s again.\n",
                 qPrintable(command), qPrintable(process), qPrintable(instance.lockPath()), qPrintable(command));
    // Flushed before the message box, which blocks, so the line is already on standard error while
    // the box waits.
    std::fflush(stderr);
    // Started from the menu or at login, no one reads standard error.
    if (!::isatty(STDERR_FILENO)) {
        MsgBox::show(nullptr,
                     QStringLiteral("Another copy of this program is already running%1, but it does not answer.\n\n"
                                    "End it, or wait until it answers, then start the program again.")
                         .arg(process),
                     QString(), MsgBox::Exclamation);
    }
    // Status 1 whether or not the box was shown.
    return 1;
}

int sendToRunningCopy(const ProgramIdentity &program, const QString &command)
{
    const SingleInstance instance(program.command);
    // The command travels as Latin-1 bytes.
    const SingleInstance::Reply reply = instance.send(command.toLatin1());
    // Prefix of every message here: command "app" and switch "stop" give "app --stop".
    const QByteArray asked = (program.command + QStringLiteral(" --") + command).toLocal8Bit();
    const QByteArray name = program.command.toLocal8Bit();
    // Only Taken goes on; the other two deliveries end with status 1 and a reason on standard
    // error.
    switch (reply.delivery) {
    case SingleInstance::Delivery::NotRunning:
        std::fprintf(stderr, "%s: %s is not running, and this switch does not start it. Start %s first.\n",
                     asked.constData(), name.constData(), name.constData());
        return 1;
    case SingleInstance::Delivery::NoAnswer: {
        const qint64 pid = instance.otherCopyProcess();
        const QString process = pid > 0 ? QStringLiteral(" (process %1)").arg(pid) : QString();
        std::fprintf(stderr, "%s: %s is running%s but does not answer (%s). End it, or wait until it answers, "
                             "then try again.\n",
                     asked.constData(), name.constData(), qPrintable(process), qPrintable(instance.lockPath()));
        return 1;
    }
    case SingleInstance::Delivery::Taken:
        break;
    }
    // An earlier build comes forward on any knock, answering "shown" or
    // nothing at all, whatever was asked.
    const bool known = reply.answer != "unknown"
                       && (command == QLatin1String("show") || (reply.answer != "shown" && !reply.answer.isEmpty()));
    // Known unless the copy answers "unknown". For "show" any other answer counts, even none; for
    // any other command an answer of "shown" or none is taken for an earlier build's reply to any
    // knock. Command "stop" answered "shown" therefore ends here with 1.
    if (!known) {
        std::fprintf(stderr, "%s: the running %s does not know this switch (an earlier build). End it and start "
                             "%s again.\n",
                     asked.constData(), name.constData(), name.constData());
        return 1;
    }
    // "idle": the copy took the command but had nothing to do. Each entry named like the command
    // decides: idleFails makes it status 1 with the note on standard error, else a non-empty note
    // goes to standard output and the status stays 0.
    if (reply.answer == "idle") {
        for (const RemoteCommand &entry : program.commands) {
            if (entry.name != command)
                continue;
            if (entry.idleFails) {
                std::fprintf(stderr, "%s: %s\n", asked.constData(), qPrintable(entry.idleNote));
                return 1;
            }
            if (!entry.idleNote.isEmpty())
                std::fprintf(stdout, "%s: %s\n", name.constData(), qPrintable(entry.idleNote));
        }
        std::fflush(stdout);
    }
    return 0;
}

// "xcb" only when all three hold: no platform chosen, a Wayland display and an X display. Empty
// QT_QPA_PLATFORM, WAYLAND_DISPLAY "wayland-0" and DISPLAY ":0" give "xcb"; with QT_QPA_PLATFORM
// set to "wayland" the result is empty.
QByteArray platformForScreenPositions(const QByteArray &qpaPlatform, const QByteArray &waylandDisplay,
                                      const QByteArray &x11Display)
{
    if (!qpaPlatform.isEmpty() || waylandDisplay.isEmpty() || x11Display.isEmpty())
        return QByteArray();
    return QByteArrayLiteral("xcb");
}

void preferX11WhereOffered()
{
    const QByteArray platform = platformForScreenPositions(
        qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    // An empty answer leaves the environment as it was.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

void initApplication(QApplication &app, const QString &programName, const QString &title)
{
    app.setApplicationName(programName);
    // With the application name, this names QSettings' default location.
    app.setOrganizationName(QStringLiteral("Kestrelholm"));
    // Not the display name: on X11 Qt appends that to every window caption,
    // and the captions must read exactly as designed.
    g_title = title;
    installFontFallbacks();
}

QString programTitle()
{
    // Before initApplication, or with an empty title, the display name is used.
    return g_title.isEmpty() ? QGuiApplication::applicationDisplayName() : g_title;
}

} // namespace kh
