// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace kh {

// An SVG resource drawn at the given size (in device-independent pixels for
// a screen of the given pixel ratio) over the given ground. Null when the
// resource is missing, not a valid picture, or the size is empty.
QPixmap svgPixmap(const QString &resource, const QSize &size, const QColor &ground = Qt::transparent,
                  qreal pixelRatio = 1.0);

// A widget that fills itself black; its text takes the given colour when one
// is given, else keeps the style's.
void paintBlack(QWidget *widget, const QColor &text = QColor());

// Whether the window system tells where windows are on the screen and lets
// a program place them: X11 does; Wayland does neither (a window's place
// reads as 0,0 and a move is ignored), so a place read there is no place.
bool globalPlacesKnown();

// Shows a window opened on demand or asked for again (a later start of the
// program): out of the task bar when minimised, on top, with the focus.
void bringToFront(QWidget *window);

} // namespace kh
