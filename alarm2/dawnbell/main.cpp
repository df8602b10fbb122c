#include "alarm2/Form1.h"
#include "common/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("dawnbell"), QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"));
    dawn::Form1 form(dawn::Form1::Dawnbell);
    form.show();
    return app.exec();
}
