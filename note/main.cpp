#include "NoteProgram.h"

#include "common/Application.h"
#include "common/CommandLine.h"
#include "common/DesktopIdentity.h"
#include "common/QuitOnSignal.h"
#include "common/SingleInstance.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const int answered = kh::CommandLine::answerStandardOptions(
        argc, argv, QStringLiteral("jotterly"), QStringLiteral("One sticky note, kept from the tray."));
    if (answered >= 0)
        return answered;
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("jotterly"), QStringLiteral("Kestrelholm Jotterly 1.0"));
    kh::DesktopIdentity::apply(QStringLiteral("org.kestrelholm.Jotterly"));
    // Two copies would write one note over the other: a later start shows this one's note.
    kh::SingleInstance instance(QStringLiteral("jotterly"));
    if (!instance.claim())
        return 0;
    // Only Exit, or the last window closing, ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    kh::quitOnTerminationSignals();

    jotterly::NoteProgram program;
    QObject::connect(&program, &jotterly::NoteProgram::finished, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&instance, &kh::SingleInstance::activated, &program, &jotterly::NoteProgram::showNote);
    program.start();
    return app.exec();
}
