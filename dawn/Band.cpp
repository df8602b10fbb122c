// SPDX-License-Identifier: GPL-3.0-or-later
#include "Band.h"

#include "common/widgets/Layout.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace dawn {

namespace {
int toPixels(double units)
{
    return int(std::lround(units / kh::kUnitsPerPixel));
}
} // namespace

Band::Band(QWidget *parent)
    : QWidget(parent)
{
    // Not opaque: what lies below must be painted first for the raster operation.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
}

void Band::setPlace(double leftUnits, double topUnits)
{
    m_left = leftUnits;
    m_top = topUnits;
    place();
}

void Band::setWidthUnits(double units)
{
    m_width = units;
    place();
}

void Band::setHeightUnits(double units)
{
    m_height = units;
    place();
}

QColor Band::mergePenNot(const QColor &screen)
{
    const QColor pen = penColor();
    return QColor(pen.red() | (255 - screen.red()), pen.green() | (255 - screen.green()),
                  pen.blue() | (255 - screen.blue()));
}

void Band::place()
{
    // QWidget sizes stop at 2^24 - 1; the band may grow past the window for hours.
    const int w = qMin(toPixels(m_width), QWIDGETSIZE_MAX);
    setGeometry(toPixels(m_left), toPixels(m_top), w, toPixels(m_height));
}

void Band::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster) {
        painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
        painter.fillRect(rect(), penColor());
    } else {
        // Engines without raster operations: the result over the window's face.
        painter.fillRect(rect(), mergePenNot(palette().color(QPalette::Window)));
    }
}

} // namespace dawn
