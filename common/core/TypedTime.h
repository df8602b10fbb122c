// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace kh {

// A time of day as the alarm clocks read it from its parts: an hour from 1
// to 12, a minute, a second where the clock keeps one, and AM or PM. Each
// part may have blanks around it and leading zeros, so "07", "5" and " am"
// stand for 7, 05 and AM; only digits make a number, so "7:" or "-1" are
// never quietly taken for one, and at most `digits` of them.
struct TypedTime
{
    bool hourValid = false;
    bool minuteValid = false;
    bool secondValid = false;
    bool markerValid = false;
    int hour = 0;   // 1 to 12
    int minute = 0; // 0 to 59
    int second = 0; // 0 to 59; 0 where the time has no second
    QString marker; // "AM" or "PM" once valid

    bool valid() const { return hourValid && minuteValid && secondValid && markerValid; }
    // On the 24-hour clock; invalid unless valid().
    QTime time() const;

    // Without a second the time stands on the whole minute.
    static TypedTime read(const QString &hour, const QString &minute,
                          const std::optional<QString> &second, const QString &marker, int digits = 4);
};

} // namespace kh
