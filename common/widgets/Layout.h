// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

namespace kh {

// Places and sizes are designed in 1/1440 inch: 15 units to a pixel at 96 dpi.
constexpr int kUnitsPerPixel = 15;

int px(int units);                 // units to device-independent pixels
int units(int pixels);             // and back
QRect rectUnits(int left, int top, int width, int height);
QSize sizeUnits(int width, int height);

// The family a designed font name is drawn with here: the name itself when
// installed, else a metric-compatible font from Debian's packages.
QString fontFamily(const QString &designed);
// A font by designed family and point size (fractional sizes as designed).
QFont designFont(const QString &family, qreal points, bool bold = false, bool italic = false);
// Registers the fallbacks with QFont once per process; designFont calls it.
void installFontFallbacks();

} // namespace kh
