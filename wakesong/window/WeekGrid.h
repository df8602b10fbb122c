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

    // The value of a day (1 = Sunday ... 7 = Saturday), or null.
    kh::ClickLabel *day(int weekday) const;
    // Shows a day's stored wake time: "Disabled" for "0", else as stored.
    void showDay(int weekday, const QString &value);
    // Draws the grid lines, two pixels wide, at their designed places.
    static void paintLines(QPainter &painter);

    kh::ClickLabel *lsun = nullptr;
    kh::ClickLabel *lmon = nullptr;
    kh::ClickLabel *ltue = nullptr;
    kh::ClickLabel *lwen = nullptr;
    kh::ClickLabel *lthu = nullptr;
    kh::ClickLabel *lfri = nullptr;
    kh::ClickLabel *lsat = nullptr;

signals:
    void dayChosen(int weekday);
};

} // namespace wakesong
