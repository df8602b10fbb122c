/*
 * Starts the dawnchorus alarm clock. Standard command-line options are answered before any
 * QApplication exists. The application and its desktop identity are then set up, and a per-user
 * single-instance claim decides whether this process shows the alarm window or leaves at once.
 */
#include "alarm2/Form1.h"
#include "common/Application.h"
#include "common/CommandLine.h"
#include "common/DesktopIdentity.h"
#include "common/SingleInstance.h"
#include "common/WindowKit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const int answered = kh::CommandLine::answerStandardOptions(
        argc, argv, QStringLiteral("dawnchorus"), QStringLiteral("An alarm clock that plays a playlist at the set time and can fade the volume in."));
    // A non-negative value is an exit status for an option already answered; a negative one means
    // start normally.
    if (answered >= 0)
        return answered;
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("dawnchorus"), QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"));
    kh::DesktopIdentity::apply(QStringLiteral("org.kestrelholm.Dawnchorus"));
    // One alarm per user: a later start brings this window forward.
    kh::SingleInstance instance(QStringLiteral("dawnchorus"));
    if (!instance.claim())
        return 0;
    dawn::Form1 form(dawn::Edition::dawnchorus());
    form.show();
    // The claim is held for the process's lifetime, and each later start signals it to raise this
    // window.
    QObject::connect(&instance, &kh::SingleInstance::activated, &form, [&form] { kh::bringToFront(&form); });
    return app.exec();
}
