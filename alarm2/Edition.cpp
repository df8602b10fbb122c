/*
 * Each edition is a function-local static, built on its first call and returned by reference. The
 * three flags are all off in dawnbell and all on in dawnchorus. The two button texts, the
 * rectangle and the last number match what Form1 uses for Label2's text, Label3's text and place,
 * and the window height of each build.
 */
#include "Edition.h"

namespace dawn {

const Edition &Edition::dawnbell()
{
    static const Edition bell{QStringLiteral("dawnbell"),
                              false,
                              false,
                              false,
                              QStringLiteral("Select Song"),
                              QStringLiteral("Reset"),
                              QRect(2280, 2400, 975, 375),
                              2775};
    return bell;
}

const Edition &Edition::dawnchorus()
{
    static const Edition chorus{QStringLiteral("dawnchorus"),
                                true,
                                true,
                                true,
                                QStringLiteral("Add Song"),
                                QStringLiteral("stop"),
                                QRect(4920, 2400, 975, 375),
                                6225};
    return chorus;
}

} // namespace dawn
