#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace keymint {

// An SVG picture drawn at the given size for a screen of the given pixel ratio.
QPixmap renderPicture(const QString &resource, QSize size, qreal pixelRatio);

} // namespace keymint
