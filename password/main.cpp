/*
 * Starts the password generator: standard command-line options are answered first, then the
 * application is set up and the main window runs until the event loop ends.
 */
#include "Form1.h"

#include "common/Application.h"
#include "common/CommandLine.h"
#include "common/DesktopIdentity.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const int answered = kh::CommandLine::answerStandardOptions(
        argc, argv, QStringLiteral("keymint"), QStringLiteral("Makes passwords of letters, numbers or both, ready to copy."));
    // A non-negative result means the option was already handled.
    if (answered >= 0)
        return answered;
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("keymint"), QStringLiteral("Kestrelholm Password Generator 1.0"));
    kh::DesktopIdentity::apply(QStringLiteral("org.kestrelholm.Keymint"));
    keymint::Form1 window;
    window.show();
    return app.exec();
}
