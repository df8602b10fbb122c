/*
 * Maps the command-line switches to the window to open and runs it.
 */
#include "StartRoutine.h"

#include "BlankForm.h"
#include "Form1.h"

#include <QApplication>

namespace glimmerreel {

Switch chooseSwitch(const QString &commandLine)
{
    // Checked first, so a line with both "/c" and "/s" opens the setup.
    if (commandLine.contains(QLatin1String("/c"), Qt::CaseSensitive))
        return Switch::Setup;
    if (commandLine.contains(QLatin1String("/s"), Qt::CaseSensitive))
        return Switch::Show;
    return Switch::None;
}

int runStartRoutine(const QString &commandLine)
{
    switch (chooseSwitch(commandLine)) {
    case Switch::Setup: {
        Form1 setup;
        // The setup runs modally and its result is discarded: 0 is returned either way.
        setup.exec();
        return 0;
    }
    case Switch::Show: {
        BlankForm show;
        show.showFullScreen();
        return QApplication::exec();
    }
    case Switch::None:
        break;
    }
    return 0;
}

} // namespace glimmerreel
