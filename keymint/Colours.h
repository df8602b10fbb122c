// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/widgets/Layout.h"
#include "common/widgets/WindowKit.h"

#include <QColor>
#include <QWidget>

namespace keymint {

// The colours both windows are drawn in.
inline QColor lightGrey() { return QColor(192, 192, 192); }
inline QColor lightBlue() { return QColor(128, 128, 255); }
inline QColor lightRed() { return QColor(255, 128, 128); }
inline QColor grey() { return QColor(160, 160, 160); }

// Both windows: white text on black, in the designed dialog font.
inline void dressWindow(QWidget *window)
{
    kh::paintBlack(window, Qt::white);
    window->setFont(kh::designFont(QStringLiteral("MS Sans Serif"), 8.25));
}

} // namespace keymint
