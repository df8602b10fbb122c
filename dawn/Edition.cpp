// SPDX-License-Identifier: GPL-3.0-or-later
#include "Edition.h"

namespace dawn {

const Edition &Edition::dawnbell()
{
    // A function-local static is built once on the first call. It is returned by reference, so
    // holders of a const Edition & can keep it for the program's life. In this build the three
    // flags are off, and the window is 2775 units tall.
    static const Edition bell{QStringLiteral("dawnbell"),
                              false,
                              false,
                              false,
                              QStringLiteral("Select Song"),
                              QStringLiteral("Reset"),
                              QRect(2280, 2400, 975, 375),
                              2775,
                              QStringLiteral("An alarm clock that plays one chosen song at the set time."),
                              QStringLiteral("org.kestrelholm.Dawnbell")};
    return bell;
}

const Edition &Edition::dawnchorus()
{
    // Every flag is on in this build. The stop button sits further right, past the "Fade In" box,
    // which ends at 4455. The window is 6225 units tall to hold the playlist box, which reaches
    // down to 6150.
    static const Edition chorus{QStringLiteral("dawnchorus"),
                                true,
                                true,
                                true,
                                QStringLiteral("Add Song"),
                                QStringLiteral("stop"),
                                QRect(4920, 2400, 975, 375),
                                6225,
                                QStringLiteral("An alarm clock that plays a playlist at the set time and can "
                                               "fade the volume in."),
                                QStringLiteral("org.kestrelholm.Dawnchorus")};
    return chorus;
}

} // namespace dawn
