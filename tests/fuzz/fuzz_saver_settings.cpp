// glimmerreel's stored interval and its command line.
#include "FuzzCheck.h"

#include "screensaver/SaverSettings.h"
#include "screensaver/StartRoutine.h"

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
    return 0;
}
