/*
 * Checks a wake time entered as four separate fields and, when every field is in range, joins them
 * into one text such as "7:05:00 PM". Otherwise it reports only the first field that failed,
 * quoted as it was typed.
 */
#include "WakeTime.h"

namespace wakesong {

namespace {

// A number of one or two digits, blanks around it allowed; -1 otherwise.
int smallNumber(const QString &field)
{
    // Only one or two ASCII digits pass, with blanks allowed around them. "007", "+5" and "5a" all
    // give -1, and -1 fails every range test in compose.
    const QString t = field.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return -1;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return t.toInt();
}

} // namespace

bool WakeTime::compose(const QString &hour, const QString &minute, const QString &second,
                       const QString &marker, QString *text, QString *problem)
{
    const int h = smallNumber(hour);
    const int m = smallNumber(minute);
    const int s = smallNumber(second);
    // Case is folded, so " pm " passes the marker test and is written as "PM".
    const QString half = marker.trimmed().toUpper();
    QString why;
    // The checks run in order (hour, minute, second, marker), so compose("13", "99", "x", "")
    // names only the hour.
    if (h < 1 || h > 12)
        why = QStringLiteral("The hour \"%1\" is not a number from 1 to 12.").arg(hour);
    else if (m < 0 || m > 59)
        why = QStringLiteral("The minute \"%1\" is not a number from 00 to 59.").arg(minute);
    else if (s < 0 || s > 59)
        why = QStringLiteral("The second \"%1\" is not a number from 00 to 59.").arg(second);
    else if (half != QLatin1String("AM") && half != QLatin1String("PM"))
        why = QStringLiteral("\"%1\" is neither AM nor PM.").arg(marker);
    if (!why.isEmpty()) {
        if (problem)
            *problem = why;
        return false;
    }
    // Both out-pointers may be null; a null pointer just skips that output. The minute and second
    // are zero-padded, so ("7", "5", "0", "pm") gives "7:05:00 PM".
    if (text) {
        *text = QStringLiteral("%1:%2:%3 %4")
                    .arg(h)
                    .arg(m, 2, 10, QLatin1Char('0'))
                    .arg(s, 2, 10, QLatin1Char('0'))
                    .arg(half);
    }
    return true;
}

} // namespace wakesong
