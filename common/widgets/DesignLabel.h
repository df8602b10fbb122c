// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kh {

// A plain label where the window design puts it: name (may be empty), text,
// font, place and alignment in one call.
QLabel *designLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font,
                    const QRect &place, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// The colour a widget draws its text in.
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace kh
