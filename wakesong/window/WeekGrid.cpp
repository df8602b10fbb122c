#include "WeekGrid.h"

#include "common/widgets/ClickLabel.h"
#include "common/widgets/DesignLabel.h"
#include "common/widgets/Layout.h"

#include <QPainter>
#include <QWidget>

namespace wakesong {

WeekGrid::WeekGrid(QWidget *window)
    : QObject(window)
{
    setObjectName(QStringLiteral("WeekGrid"));
    auto caption = [window](const QString &text, const QRect &place, const QFont &font,
                            Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        kh::designLabel(window, QString(), text, font, place, align);
    };
    caption(QStringLiteral("Alarm Sounding Grid"), kh::rectUnits(480, 2160, 5655, 375),
            kh::designFont(QStringLiteral("Verdana"), 12, true), Qt::AlignCenter);
    const QFont gridFont = kh::designFont(QStringLiteral("MS Sans Serif"), 12, true);
    const int rows[] = {2640, 3000, 3360, 3720};
    const char *leftNames[] = {"Sunday", "Monday", "Tuesday", "Wensday"};
    for (int i = 0; i < 4; ++i)
        caption(QLatin1String(leftNames[i]), kh::rectUnits(240, rows[i], 1215, 375), gridFont);
    caption(QStringLiteral("Thursday"), kh::rectUnits(3240, rows[0], 1455, 375), gridFont);
    caption(QStringLiteral("Friday"), kh::rectUnits(3360, rows[1], 1215, 375), gridFont);
    caption(QStringLiteral("Saturday"), kh::rectUnits(3360, rows[2], 1215, 375), gridFont);

    auto value = [&](const char *name, const char *day, int left, int top) {
        auto *label = new kh::ClickLabel(QStringLiteral("12:00:00 PM"), window);
        label->setObjectName(QLatin1String(name));
        // Its caption is only a time (or nothing): tell which day it opens.
        label->setAccessibleDescription(QLatin1String(day));
        label->setGeometry(kh::rectUnits(left, top, 1695, 375));
        label->setFont(gridFont);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(false);
        return label;
    };
    lsun = value("lsun", "Sunday", 1440, rows[0]);
    lmon = value("lmon", "Monday", 1440, rows[1]);
    ltue = value("ltue", "Tuesday", 1440, rows[2]);
    lwen = value("lwen", "Wensday", 1440, rows[3]);
    lthu = value("lthu", "Thursday", 4800, rows[0]);
    lfri = value("lfri", "Friday", 4800, rows[1]);
    lsat = value("lsat", "Saturday", 4800, rows[2]);
    // Some days open on a single click, the others want a double click.
    connect(lsun, &kh::ClickLabel::doubleClicked, this, [this] { emit dayChosen(1); });
    connect(lmon, &kh::ClickLabel::clicked, this, [this] { emit dayChosen(2); });
    connect(ltue, &kh::ClickLabel::doubleClicked, this, [this] { emit dayChosen(3); });
    connect(lwen, &kh::ClickLabel::clicked, this, [this] { emit dayChosen(4); });
    connect(lthu, &kh::ClickLabel::doubleClicked, this, [this] { emit dayChosen(5); });
    connect(lfri, &kh::ClickLabel::doubleClicked, this, [this] { emit dayChosen(6); });
    connect(lsat, &kh::ClickLabel::clicked, this, [this] { emit dayChosen(7); });
    for (auto [label, day] : {std::pair{lsun, 1}, {ltue, 3}, {lthu, 5}, {lfri, 6}})
        connect(label, &kh::ClickLabel::keyActivated, this, [this, day = day] { emit dayChosen(day); });
}

kh::ClickLabel *WeekGrid::day(int weekday) const
{
    kh::ClickLabel *const grid[7] = {lsun, lmon, ltue, lwen, lthu, lfri, lsat};
    return weekday >= 1 && weekday <= 7 ? grid[weekday - 1] : nullptr;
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
    auto across = [&](int y, int x1, int x2) { painter.drawRect(kh::px(x1), kh::px(y) - 1, kh::px(x2 - x1), 2); };
    auto down = [&](int x, int y1, int y2) { painter.drawRect(kh::px(x) - 1, kh::px(y1), 2, kh::px(y2 - y1)); };
    across(2520, 480, 6135);
    across(3000, 240, 6360);
    across(3360, 240, 6360);
    across(3720, 240, 3120);
    down(1440, 2640, 4080);
    down(3120, 2640, 4080);
    down(4800, 2640, 3720);
}

} // namespace wakesong
