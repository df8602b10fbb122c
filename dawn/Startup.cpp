// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "Edition.h"
#include "MainWindow.h"

#include "common/core/SingleInstance.h"
#include "common/widgets/Application.h"
#include "common/widgets/WindowKit.h"

#include <QApplication>

namespace dawn {

// The third identity field is the same fixed text for both editions; only the program name,
// summary and desktop id come from the edition.
int start(int &argc, char **argv, const Edition &edition)
{
    const kh::ProgramIdentity identity{edition.program, edition.summary,
                                       QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"), edition.desktopId};
    // The callback's value is app.exec()'s status, or endSecondStart's when another instance
    // already holds the claim.
    return kh::runProgram(argc, argv, identity, [&edition](QApplication &app) {
        // One alarm per user: a later start brings this window forward.
        kh::SingleInstance instance(edition.program);
        // A failed claim returns before any window is built.
        if (!instance.claim())
            return kh::endSecondStart(instance);
        MainWindow form(edition);
        form.show();
        // The form and the instance both live until exec returns, so the captured reference stays
        // valid.
        QObject::connect(&instance, &kh::SingleInstance::activated, &form, [&form] { kh::bringToFront(&form); });
        return app.exec();
    });
}

} // namespace dawn
