// SPDX-License-Identifier: GPL-3.0-or-later
#include "TypedTime.h"

namespace kh {

namespace {

// Accepts 1 to `digits` ASCII digits once blanks at either end are trimmed, so signs, inner spaces
// or letters fail; " 07" with digits 2 reads 7, while "123" fails before any conversion.
bool readNumber(const QString &text, int digits, int low, int high, int *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > digits)
        return false;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *value = t.toInt();
    return *value >= low && *value <= high;
}

} // namespace

QTime TypedTime::time() const
{
    if (!valid())
        return QTime();
    // Turns the 12-hour reading into 24 hours: 12 AM gives 0, 12 PM stays 12, 3 PM gives 15.
    return QTime(hour % 12 + (marker == QLatin1String("PM") ? 12 : 0), minute, second);
}

TypedTime TypedTime::read(const QString &hour, const QString &minute,
                          const std::optional<QString> &second, const QString &marker, int digits)
{
    TypedTime typed;
    typed.hourValid = readNumber(hour, digits, 1, 12, &typed.hour);
    typed.minuteValid = readNumber(minute, digits, 0, 59, &typed.minute);
    // An absent seconds field counts as valid and leaves typed.second untouched.
    typed.secondValid = !second || readNumber(*second, digits, 0, 59, &typed.second);
    typed.marker = marker.trimmed().toUpper();
    // The marker is trimmed and upper-cased above, so " pm" passes as PM.
    typed.markerValid = typed.marker == QLatin1String("AM") || typed.marker == QLatin1String("PM");
    return typed;
}

} // namespace kh
