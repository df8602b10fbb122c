// SPDX-License-Identifier: GPL-3.0-or-later
#include "wakesong/window/MainWindow.h"

#include "common/core/Autostart.h"
#include "common/core/QuitOnSignal.h"
#include "common/core/SingleInstance.h"
#include "common/widgets/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The clock repaints once a second. Handing such small pictures to an X
    // server through shared memory makes it answer each one, waking the
    // program twice more a second; the plain transfer costs nothing extra.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    const kh::ProgramIdentity wakesong{
        QStringLiteral("wakesong"), QStringLiteral("A tray alarm clock that wakes you with your own playlist."),
        QStringLiteral("Wakesong"), QStringLiteral("org.kestrelholm.Wakesong"),
        // For a desktop key binding, and for desktops without a tray.
        {{QStringLiteral("show"), QStringLiteral("Show the running alarm clock's main window."), QString()},
         {QStringLiteral("stop"), QStringLiteral("Silence the running alarm clock's sounding alarm."),
          QStringLiteral("no alarm was sounding.")},
         {QStringLiteral("snooze"),
          QStringLiteral("Silence the running alarm clock's sounding alarm and have it ring again in 10 minutes."),
          QStringLiteral("no alarm is sounding, so there is nothing to snooze."), true}}};
    return kh::runProgram(argc, argv, wakesong, [](QApplication &app) {
        // A second alarm clock would ring twice: a later start shows this one.
        kh::SingleInstance instance(QStringLiteral("wakesong"));
        if (!instance.claim())
            return kh::endSecondStart(instance);
        // The program lives in the tray: closing its windows never ends it.
        app.setQuitOnLastWindowClosed(false);
        kh::quitOnTerminationSignals();
        wakesong::MainWindow window;
        QObject::connect(&instance, &kh::SingleInstance::activated, &window, &wakesong::MainWindow::showMainWindow);
        instance.addCommand("stop", [&window] {
            return window.shutUpIfSounding() ? QByteArrayLiteral("stopped") : QByteArrayLiteral("idle");
        });
        instance.addCommand("snooze", [&window] {
            return window.snoozeIfSounding() ? QByteArrayLiteral("snoozed") : QByteArrayLiteral("idle");
        });
        window.load();
        // Back after the next login, until the user ends it with "Exit Wakesong".
        kh::Autostart::thisProgram(QStringLiteral("Wakesong")).enable();
        return app.exec();
    });
}
