#include "alarm2/Form1.h"
#include "common/Application.h"
#include "common/CommandLine.h"
#include "common/DesktopIdentity.h"
#include "common/SingleInstance.h"
#include "common/WindowKit.h"

#include <QApplication>

// Standard options are answered before QApplication exists. After that the window is shown only if
// this process is the only running instance.
int main(int argc, char *argv[])
{
    const int answered = kh::CommandLine::answerStandardOptions(
        argc, argv, QStringLiteral("dawnbell"), QStringLiteral("An alarm clock that plays one chosen song at the set time."));
    // A negative value means no option was answered, so startup goes on.
    if (answered >= 0)
        return answered;
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("dawnbell"), QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"));
    kh::DesktopIdentity::apply(QStringLiteral("org.kestrelholm.Dawnbell"));
    // One alarm per user: a later start brings this window forward.
    kh::SingleInstance instance(QStringLiteral("dawnbell"));
    // A later start ends at once with 0, leaving the running window as it is.
    if (!instance.claim())
        return 0;
    dawn::Form1 form(dawn::Edition::dawnbell());
    form.show();
    // Each activation from a later start brings this window to the front.
    QObject::connect(&instance, &kh::SingleInstance::activated, &form, [&form] { kh::bringToFront(&form); });
    return app.exec();
}
