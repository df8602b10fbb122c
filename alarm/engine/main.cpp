#include "Form1.h"

#include "common/Application.h"
#include "common/QuitOnSignal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("wakesong"), QStringLiteral("Wakesong"));
    // The program lives in the tray: closing its windows never ends it.
    app.setQuitOnLastWindowClosed(false);
    kh::quitOnTerminationSignals();
    wakesong::Form1 form1;
    form1.load();
    return app.exec();
}
