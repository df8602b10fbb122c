#include "Startup.h"

#include "Edition.h"
#include "Form1.h"

#include "common/Application.h"
#include "common/SingleInstance.h"
#include "common/WindowKit.h"

#include <QApplication>

namespace dawn {

int start(int &argc, char **argv, const Edition &edition)
{
    const kh::ProgramIdentity identity{edition.program, edition.summary,
                                       QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"), edition.desktopId};
    return kh::runProgram(argc, argv, identity, [&edition](QApplication &app) {
        // One alarm per user: a later start brings this window forward.
        kh::SingleInstance instance(edition.program);
        if (!instance.claim())
            return kh::endSecondStart(instance);
        Form1 form(edition);
        form.show();
        QObject::connect(&instance, &kh::SingleInstance::activated, &form, [&form] { kh::bringToFront(&form); });
        return app.exec();
    });
}

} // namespace dawn
