// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace jotterly {

// The title of the program's own message boxes (captions of its windows do
// not carry it, see main.cpp).
inline QString programTitle()
{
    return QStringLiteral("Kestrelholm Jotterly 1.0");
}

} // namespace jotterly
