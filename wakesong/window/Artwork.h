// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace wakesong {

// The main window's drawn background (with its four buttons) and the tray
// clock, rendered from the program's own SVG.
namespace Artwork {
QPixmap background(const QSize &size);
QIcon trayIcon();
} // namespace Artwork

} // namespace wakesong
