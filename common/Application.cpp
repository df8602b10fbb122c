/*
 * Shared start-up and second-start handling for the programs. runProgram answers --help and
 * --version before any QApplication exists; otherwise it builds the application, sets names and
 * the title, applies the desktop identity and hands over to the program's body. endSecondStart
 * ends a start that found another copy running, reporting when that copy did not answer.
 */
#include "Application.h"

#include "CommandLine.h"
#include "DesktopIdentity.h"
#include "Layout.h"
#include "MsgBox.h"
#include "SingleInstance.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace kh {

namespace {
// Set by initApplication; while it is empty, programTitle() falls back to the display name.
QString g_title;
}

int runProgram(int &argc, char **argv, const ProgramIdentity &program,
               const std::function<int(QApplication &)> &body)
{
    const int answered = CommandLine::answerStandardOptions(argc, argv, program.command, program.summary);
    // A value of 0 or more means help or version text was printed, so the program exits with it
    // and never opens a display.
    if (answered >= 0)
        return answered;
    QApplication app(argc, argv);
    initApplication(app, program.command, program.title);
    DesktopIdentity::apply(program.desktopId);
    return body(app);
}

int endSecondStart(const SingleInstance &instance)
{
    // The running copy answered, so this start ends quietly with status 0; otherwise it reports
    // and returns 1.
    if (instance.otherCopyAnswered())
        return 0;
    const QString command = QCoreApplication::applicationName();
    const qint64 pid = instance.otherCopyProcess();
    // The process number is named only when known (positive), e.g. " (process 4321)".
    const QString process = pid > 0 ? QStringLiteral(" (process %1)").arg(pid) : QString();
    std::fprintf(stderr, "%s: another copy is running%s but does not answer (%s). End it, or wait until it answers, "
                         "then start %s again.\n",
                 qPrintable(command), qPrintable(process), qPrintable(instance.lockPath()), qPrintable(command));
    std::fflush(stderr);
    // Started from the menu or at login, no one reads standard error.
    if (!::isatty(STDERR_FILENO)) {
        MsgBox::show(nullptr,
                     QStringLiteral("Another copy of this program is already running%1, but it does not answer.\n\n"
                                    "End it, or wait until it answers, then start the program again.")
                         .arg(process),
                     QString(), MsgBox::Exclamation);
    }
    return 1;
}

void initApplication(QApplication &app, const QString &programName, const QString &title)
{
    app.setApplicationName(programName);
    app.setOrganizationName(QStringLiteral("Kestrelholm"));
    // Not the display name: on X11 Qt appends that to every window caption,
    // and the captions must read exactly as designed.
    g_title = title;
    installFontFallbacks();
}

QString programTitle()
{
    return g_title.isEmpty() ? QGuiApplication::applicationDisplayName() : g_title;
}

} // namespace kh
