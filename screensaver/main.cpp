/*
 * Hands the arguments after the program name, joined by single spaces, to the start routine, whose
 * result becomes the exit code.
 */
#include "StartRoutine.h"

#include "common/Application.h"
#include "common/QuitOnSignal.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("glimmerreel"), QStringLiteral("Kestrelholm Picture Screen Saver"));
    kh::quitOnTerminationSignals();
    return glimmerreel::runStartRoutine(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
}
