// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartRoutine.h"

#include "common/core/CommandLine.h"
#include "common/core/QuitOnSignal.h"
#include "common/widgets/Application.h"
#include "common/widgets/DesktopIdentity.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    // Only --help and --version are answered here; every other switch goes
    // to the start routine as before.
    const int answered = kh::CommandLine::answerStandardOptions(
        argc, argv, QStringLiteral("glimmerreel.scr"), QStringLiteral("A picture slideshow screen saver."),
        QStringLiteral("/c opens the setup (picture folder and interval); /s shows the pictures full screen."));
    if (answered >= 0)
        return answered;
    // The show covers every screen and watches the pointer on all of them.
    kh::preferX11WhereOffered();
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("glimmerreel"), QStringLiteral("Kestrelholm Picture Screen Saver"));
    kh::DesktopIdentity::apply(QStringLiteral("org.kestrelholm.Glimmerreel"));
    kh::quitOnTerminationSignals();
    return glimmerreel::runStartRoutine(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
}
