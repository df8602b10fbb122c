// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountCheck.h"

#include <QLocale>
#include <QRegularExpression>

namespace keymint {

CountCheck::Verdict CountCheck::check(const QString &text, int *value)
{
    // Only a truly empty string is Empty; blanks alone fail the pattern below and are
    // NotWholeNumber.
    if (text.isEmpty())
        return Empty;
    // Leading zeros are swallowed, so " 0012 " gives digits "12"; for "000" the group still keeps
    // one "0".
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([+-]?)0*([0-9]+)\\s*$"));
    const QRegularExpressionMatch match = wholeNumber.match(text);
    if (!match.hasMatch())
        return NotWholeNumber;
    const QString digits = match.captured(2);
    const bool negative = match.captured(1) == QLatin1String("-");
    // "-5" and "+0" both end here.
    if (negative || digits == QLatin1String("0"))
        return BelowOne;
    // More digits than the limit has cannot fit, whatever they are.
    if (digits.size() > QString::number(kLimit).size())
        return AboveLimit;
    // Reached only with at most seven digits, so toInt cannot overflow; "1000001" still passes the
    // length test and is caught just below.
    const int number = digits.toInt();
    if (number > kLimit)
        return AboveLimit;
    if (value)
        *value = number;
    return Valid;
}

QString CountCheck::message(Verdict verdict)
{
    switch (verdict) {
    case NotWholeNumber:
        return QStringLiteral("The number of characters must be a whole number, such as 12.");
    case BelowOne:
        return QStringLiteral("The number of characters must be at least 1.");
    case AboveLimit:
        // kLimit is shown with English grouping, as 1,000,000.
        return QStringLiteral("The number of characters can be at most %1.")
            .arg(QLocale(QLocale::English).toString(kLimit));
    case Valid:
    case Empty:
        break;
    }
    return QString();
}

} // namespace keymint
