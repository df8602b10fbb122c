// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

namespace dawn {

// What sets the two builds of the one-window alarm clock apart, chosen once
// at start-up: dawnbell plays one chosen song; dawnchorus plays the playlist
// kept in "playlist.dat" round and round and can fade the volume in.
struct Edition
{
    QString program;          // the program's name, as notifications show it
    bool playlist = false;    // a kept playlist instead of a single song
    bool fades = false;       // the "Fade In" box and the fade timer
    // dawnbell refreshes the display first, so the alarm starts as soon as
    // the set minute shows; dawnchorus checks first, and so starts a tick later.
    bool checksBeforeRefresh = false;
    QString addCaption;       // addButton
    QString stopCaption;      // stopButton
    QRect stopPlace;          // stopButton, in layout units
    int heightUnits = 0;      // the window's inner height
    QString summary;          // what --help says the program is
    QString desktopId;        // its desktop entry and icon

    static const Edition &dawnbell();
    static const Edition &dawnchorus();
};

} // namespace dawn
