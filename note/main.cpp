#include "NoteProgram.h"

#include "common/Application.h"
#include "common/QuitOnSignal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("jotterly"), QStringLiteral("Kestrelholm Jotterly 1.0"));
    // Only Exit, or the last window closing, ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    kh::quitOnTerminationSignals();

    jotterly::NoteProgram program;
    QObject::connect(&program, &jotterly::NoteProgram::finished, &app, [] { QCoreApplication::exit(0); });
    program.start();
    return app.exec();
}
