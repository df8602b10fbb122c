// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QPainter;
class QWidget;

namespace kh {
class ClickLabel;
} // namespace kh

namespace wakesong {

// The main window's "Alarm Sounding Grid": a caption, the day names and one
// value per day, placed on the main window itself, and the grid lines drawn
// under them. Choosing a day's value asks for the options on that day.
class WeekGrid : public QObject
{
    Q_OBJECT
public:
    explicit WeekGrid(QWidget *window);

    // Shows a day's stored wake time: "Disabled" for "0", else as stored.
    void showDay(int weekday, const QString &value);
    // Draws the grid lines, two pixels wide, at their designed places.
    static void paintLines(QPainter &painter);

signals:
    void dayChosen(int weekday);

private:
    // The value of a day (1 = Sunday ... 7 = Saturday), or null.
    kh::ClickLabel *day(int weekday) const;

    // Each day's value ("sundayValue" ... "saturdayValue"), Sunday first.
    kh::ClickLabel *m_dayValues[7] = {};
};

} // namespace wakesong
