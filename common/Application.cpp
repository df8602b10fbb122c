#include "Application.h"

#include "CommandLine.h"
#include "DesktopIdentity.h"
#include "Layout.h"

#include <QApplication>

namespace kh {

namespace {
QString g_title;
}

int runProgram(int &argc, char **argv, const ProgramIdentity &program,
               const std::function<int(QApplication &)> &body)
{
    const int answered = CommandLine::answerStandardOptions(argc, argv, program.command, program.summary);
    if (answered >= 0)
        return answered;
    QApplication app(argc, argv);
    initApplication(app, program.command, program.title);
    DesktopIdentity::apply(program.desktopId);
    return body(app);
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
