// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteProgram.h"

#include "common/core/QuitOnSignal.h"
#include "common/core/SingleInstance.h"
#include "common/widgets/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const kh::ProgramIdentity jotterly{QStringLiteral("jotterly"), QStringLiteral("One sticky note, kept from the tray."),
                                       QStringLiteral("Kestrelholm Jotterly 1.0"),
                                       QStringLiteral("org.kestrelholm.Jotterly"),
                                       // For a desktop key binding, and for desktops without a tray.
                                       {{QStringLiteral("show"), QStringLiteral("Show the running copy's note."),
                                         QString()}},
                                       // The note stands where the user put it.
                                       true};
    return kh::runProgram(argc, argv, jotterly, [](QApplication &app) {
        // Two copies would write one note over the other: a later start shows this one's note.
        kh::SingleInstance instance(QStringLiteral("jotterly"));
        if (!instance.claim())
            return kh::endSecondStart(instance);
        // Only Exit, or the last window closing, ends the program.
        QApplication::setQuitOnLastWindowClosed(false);
        kh::quitOnTerminationSignals();

        jotterly::NoteProgram program;
        QObject::connect(&program, &jotterly::NoteProgram::finished, &app, [] { QCoreApplication::exit(0); });
        QObject::connect(&instance, &kh::SingleInstance::activated, &program, &jotterly::NoteProgram::showNote);
        program.start();
        return app.exec();
    });
}
