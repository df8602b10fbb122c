// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordWindow.h"

#include "common/widgets/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Only the first four fields are given; the rest keep their defaults.
    const kh::ProgramIdentity keymint{
        QStringLiteral("keymint"), QStringLiteral("Makes passwords of letters, numbers or both, ready to copy."),
        QStringLiteral("Kestrelholm Password Generator 1.0"), QStringLiteral("org.kestrelholm.Keymint")};
    return kh::runProgram(argc, argv, keymint, [](QApplication &app) {
        // The window lives on the lambda's stack until exec() returns, and runProgram returns the
        // lambda's result.
        keymint::PasswordWindow window;
        window.show();
        return app.exec();
    });
}
