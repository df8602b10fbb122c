// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace dawn {

// The progress band: a solid navy rectangle painted with the
// merge-pen-not raster operation (pen OR NOT screen), so the text it covers
// stays readable as a light negative. Its size is kept in layout units as a
// fraction, since it grows by fractions of a unit each second.
class Band : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kFullHeight = 495;

    explicit Band(QWidget *parent = nullptr);

    void setPlace(double leftUnits, double topUnits);
    void setWidthUnits(double units);
    void setHeightUnits(double units);
    double widthUnits() const { return m_width; }
    double heightUnits() const { return m_height; }
    double leftUnits() const { return m_left; }

    static QColor penColor() { return QColor(0, 0, 128); }
    // What the band shows over a pixel of colour `screen`.
    static QColor mergePenNot(const QColor &screen);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = kFullHeight;
};

} // namespace dawn
