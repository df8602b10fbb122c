// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kh {

// Names the running program to the desktop: the desktop entry it belongs to
// (so a taskbar or switcher finds its name and icon) and the icon every one
// of its windows carries.
class DesktopIdentity
{
public:
    // `desktopId` is the entry's id without ".desktop", for example
    // "org.kestrelholm.Wakesong". The icon comes from the icon theme under that
    // name, else from the copy built into the program (":/kh-icons/<id>.svg").
    static void apply(const QString &desktopId);
};

} // namespace kh
