#pragma once

#include <QColor>

namespace keymint {

// The colours both windows are drawn in.
inline QColor lightGrey() { return QColor(192, 192, 192); }
inline QColor lightBlue() { return QColor(128, 128, 255); }
inline QColor lightRed() { return QColor(255, 128, 128); }
inline QColor grey() { return QColor(160, 160, 160); }

} // namespace keymint
