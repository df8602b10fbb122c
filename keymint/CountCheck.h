// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace keymint {

// Reads the number of characters the user asked for.
class CountCheck
{
public:
    // Long enough for any use; the box shows a million characters in well under a second.
    static constexpr int kLimit = 1000000;

    enum Verdict { Valid, Empty, NotWholeNumber, BelowOne, AboveLimit };

    // Blanks around the number and a leading sign are allowed; *value is set when Valid.
    static Verdict check(const QString &text, int *value);
    // The message a refusal shows; empty for Valid and Empty, which the window handles itself.
    static QString message(Verdict verdict);
};

} // namespace keymint
