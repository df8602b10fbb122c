// SPDX-License-Identifier: GPL-3.0-or-later
#include "WeekGrid.h"

#include "wakesong/engine/AlarmSettings.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/DesignLabel.h"
#include "common/widgets/Layout.h"

#include <QPainter>
#include <QWidget>

namespace wakesong {

// Builds the captions and the seven day values as children of the main window itself, placed in
// design units on its surface; this object keeps only the day values and the connections that emit
// dayChosen.
WeekGrid::WeekGrid(QWidget *window)
    : QObject(window)
{
    setObjectName(QStringLiteral("WeekGrid"));
    // Captions are plain design labels with no object name, and none of them is kept after
    // construction.
    auto caption = [window](const QString &text, const QRect &place, const QFont &font,
                            Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        kh::designLabel(window, QString(), text, font, place, align);
    };
    caption(QStringLiteral("Alarm Sounding Grid"), kh::rectUnits(480, 2160, 5655, 375),
            kh::designFont(QStringLiteral("Verdana"), 12, true), Qt::AlignCenter);
    const QFont gridFont = kh::designFont(QStringLiteral("MS Sans Serif"), 12, true);
    // Design-unit tops of the four rows: Sunday to Wednesday fill all four on the left, while
    // Thursday to Saturday use only the first three on the right.
    const int rows[] = {2640, 3000, 3360, 3720};
    const char *leftNames[] = {"Sunday", "Monday", "Tuesday", "Wensday"};
    for (int i = 0; i < 4; ++i)
        caption(QLatin1String(leftNames[i]), kh::rectUnits(240, rows[i], 1215, 375), gridFont);
    caption(QStringLiteral("Thursday"), kh::rectUnits(3240, rows[0], 1455, 375), gridFont);
    caption(QStringLiteral("Friday"), kh::rectUnits(3360, rows[1], 1215, 375), gridFont);
    caption(QStringLiteral("Saturday"), kh::rectUnits(3360, rows[2], 1215, 375), gridFont);

    auto value = [&](const char *name, const QString &day, int left, int top) {
        auto *label = new kh::ClickLabel(QStringLiteral("12:00:00 PM"), window);
        label->setObjectName(QLatin1String(name));
        // Its caption is only a time (or nothing): tell which day it opens.
        label->setAccessibleDescription(day);
        label->setGeometry(kh::rectUnits(left, top, 1695, 375));
        label->setFont(gridFont);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(false);
        return label;
    };
    // Index i is weekday - 1, in the same Sunday-first order as AlarmSettings::dayNames(), which
    // gives each value its accessible day name.
    const char *names[7] = {"sundayValue", "mondayValue", "tuesdayValue", "wednesdayValue",
                            "thursdayValue", "fridayValue", "saturdayValue"};
    const int lefts[7] = {1440, 1440, 1440, 1440, 4800, 4800, 4800};
    // The right column reuses the first three rows, so Thursday (i = 4) sits at left 4800, top
    // 2640.
    const int tops[7] = {rows[0], rows[1], rows[2], rows[3], rows[0], rows[1], rows[2]};
    for (int i = 0; i < 7; ++i) {
        kh::ClickLabel *label = value(names[i], AlarmSettings::dayNames().at(i), lefts[i], tops[i]);
        m_dayValues[i] = label;
        const int weekday = i + 1;
        // Some days open on a single click (a key clicks too), the others on
        // a double click or a key.
        if (weekday == 2 || weekday == 4 || weekday == 7) {
            connect(label, &kh::ClickLabel::clicked, this, [this, weekday] { emit dayChosen(weekday); });
        } else {
            connect(label, &kh::ClickLabel::doubleClicked, this, [this, weekday] { emit dayChosen(weekday); });
            connect(label, &kh::ClickLabel::keyActivated, this, [this, weekday] { emit dayChosen(weekday); });
        }
    }
}

kh::ClickLabel *WeekGrid::day(int weekday) const
{
    // A weekday outside 1..7, such as 0 or 8, yields null, so showDay ignores it.
    return weekday >= 1 && weekday <= 7 ? m_dayValues[weekday - 1] : nullptr;
}

void WeekGrid::showDay(int weekday, const QString &value)
{
    if (kh::ClickLabel *cell = day(weekday))
        cell->setText(value == QLatin1String("0") ? QStringLiteral("Disabled") : value);
}

void WeekGrid::paintLines(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Each bar is two pixels thick and starts one pixel before the designed line, so it straddles
    // that line.
    auto across = [&](int y, int x1, int x2) { painter.drawRect(kh::px(x1), kh::px(y) - 1, kh::px(x2 - x1), 2); };
    auto down = [&](int x, int y1, int y2) { painter.drawRect(kh::px(x) - 1, kh::px(y1), 2, kh::px(y2 - y1)); };
    // This rule spans 480 to 6135, the caption's width; the row line at 3720 and the down line at
    // 4800 stop early because the right column has only three rows.
    across(2520, 480, 6135);
    across(3000, 240, 6360);
    across(3360, 240, 6360);
    across(3720, 240, 3120);
    down(1440, 2640, 4080);
    down(3120, 2640, 4080);
    down(4800, 2640, 3720);
}

} // namespace wakesong
