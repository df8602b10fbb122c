// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class QTimer;

namespace wakesong {

// The week's wake times as stored, one per day, and the day timer that
// hands over each day's value as that day begins.
class WeekTable : public QObject
{
    Q_OBJECT
public:
    explicit WeekTable(QObject *parent = nullptr);

    // Start-up: reads the table, tells today's value and the week's, and
    // arms the day timer.
    void start();
    // A day's text exactly as stored (a time text, "0" or empty); Sunday =
    // 1 ... Saturday = 7; empty text outside that range.
    QString dayValue(int weekday) const;
    // The text the last apply() stored; empty before the first.
    QString lastApplied() const { return m_lastApplied; }
    // Tells today's value, and each day's value that changed.
    void dayTick();
    // "Apply Changes": stores `text` for the day (1 = Sunday) as today,
    // rereads the whole week and ticks.
    void apply(int weekday, const QString &text);

signals:
    // Today's value, on every tick (unchanged or not).
    void todaysValue(const QString &value);
    // A day's value as the week grid shows it, when it changed.
    void dayValueChanged(int weekday, const QString &value);
    // apply() could not store the day's value; the table is reread anyway.
    void dayNotSaved(int weekday);

private:
    void load();
    void armDayTimer();

    QTimer *dayTimer = nullptr;
    // The week as last read, Sunday first.
    QString m_days[7];
    QString m_lastApplied;
    QDate m_tickedDate;
    QString m_told[7];
    bool m_toldAny = false;
};

} // namespace wakesong
