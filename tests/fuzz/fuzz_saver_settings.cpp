// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerreel's stored interval and its command line.
#include "FuzzCheck.h"

#include "glimmerreel/SaverSettings.h"
#include "glimmerreel/StartRoutine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const int seconds = glimmerreel::SaverSettings::intervalSeconds(text);
    FUZZ_CHECK(seconds >= 1 && seconds <= glimmerreel::SaverSettings::kMaxSeconds);

    const glimmerreel::Switch chosen = glimmerreel::chooseSwitch(text);
    if (text.contains(QLatin1String("/c")))
        FUZZ_CHECK(chosen == glimmerreel::Switch::Setup);
    else if (chosen == glimmerreel::Switch::Setup)
        FUZZ_CHECK(false);

    // A daemon's window in the environment after the first NUL, the command
    // line before it: a hosted show names an X window id (29 bits), and
    // anything else is what the switch table alone chooses.
    const int cut = text.indexOf(QChar(0));
    const QString line = cut < 0 ? text : text.left(cut);
    const QString daemon = cut < 0 ? QString() : text.mid(cut + 1);
    const glimmerreel::StartRequest request = glimmerreel::parseStart(line, daemon);
    FUZZ_CHECK(request.window <= 0x1fffffffu);
    if (request.what != glimmerreel::Switch::Hosted)
        FUZZ_CHECK(request.window == 0 && request.what == glimmerreel::chooseSwitch(line));
    return 0;
}
