#include "Form1.h"

#include "common/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kh::initApplication(app, QStringLiteral("keymint"), QStringLiteral("Kestrelholm Password Generator 1.0"));
    keymint::Form1 window;
    window.show();
    return app.exec();
}
