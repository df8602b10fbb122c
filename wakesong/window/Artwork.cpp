// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include "common/widgets/WindowKit.h"

namespace wakesong::Artwork {

QPixmap background(const QSize &size)
{
    // Rendered from the SVG at the requested size on each call.
    return kh::svgPixmap(QStringLiteral(":/wakesong/engine/background.svg"), size);
}

QIcon trayIcon()
{
    QIcon icon;
    // One pixmap per listed size, so QIcon can pick a close match rather than scaling a single
    // image.
    for (int side : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(kh::svgPixmap(QStringLiteral(":/wakesong/engine/trayclock.svg"), QSize(side, side)));
    return icon;
}

} // namespace wakesong::Artwork
