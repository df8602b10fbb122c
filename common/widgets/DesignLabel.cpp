// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignLabel.h"

#include <QLabel>

namespace kh {

// The parent owns the label; the fixed geometry means no layout places it. An empty name leaves
// the object name unset.
QLabel *designLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font,
                    const QRect &place, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setFont(font);
    label->setGeometry(place);
    label->setAlignment(alignment);
    return label;
}

// Only WindowText changes; the widget's other palette roles stay as they were.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

} // namespace kh
