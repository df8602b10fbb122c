// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace wakesong {

// The options side's pictures, drawn from SVG resources at any size.
class OptionsArt
{
public:
    static void render(QPainter *painter, const QString &resource, const QRectF &target);
    // Null when the resource is missing or not a valid picture.
    static QPixmap pixmap(const QString &resource, const QSize &size);
};

} // namespace wakesong
