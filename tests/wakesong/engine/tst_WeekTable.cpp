// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTestSupport.h"

#include "wakesong/engine/WeekTable.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace enginetest;
using wakesong::AlarmEngine;
using wakesong::AlarmSettings;
using wakesong::WeekTable;

namespace {
// 13 December 2026 is a Sunday.
QDate weekday(int day)
{
    // Adding `day` to the day before the Sunday named above gives 1 = Sunday through 7 = Saturday,
    // the same numbering that dayValue() and dayValueChanged use.
    return QDate(2026, 12, 12).addDays(day);
}

QTimer *dayTimer(const AlarmEngine &engine)
{
    // Finds the timer by object name anywhere under the week table; findChild gives null if there
    // is none, and the tests dereference it directly.
    return engine.week()->findChild<QTimer *>(QStringLiteral("dayTimer"));
}

// Each day's value as the engine last told it, 1 = Sunday.
QMap<int, QString> told(const QSignalSpy &spy)
{
    // Later calls for the same day overwrite earlier ones, so the map keeps each day's last value,
    // and its size counts distinct days, not calls.
    QMap<int, QString> out;
    for (const QList<QVariant> &call : spy)
        out[call.at(0).toInt()] = call.at(1).toString();
    return out;
}
} // namespace

// The week's wake times and the day's hand-over, held by the alarm engine
// without any window.
class TestWeekTable : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> m_box;

private slots:
    void init() { m_box = std::make_unique<Sandbox>(); }
    void cleanup() { m_box.reset(); }

    void todaysWakeTimeIsThatDaysStoredValue_data()
    {
        // The rows cover a normal time, "0" for a day switched off, a null string for a day never
        // stored, and a hand-typed time that must come back exactly as stored.
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Sunday, a time") << 1 << "9:00:00 AM";
        QTest::newRow("Monday, a time") << 2 << "6:30:00 AM";
        QTest::newRow("Tuesday switched off") << 3 << "0";
        QTest::newRow("Wensday never set") << 4 << QString();
        QTest::newRow("Thursday hand-typed, kept as stored") << 5 << "7:5:00 AM";
        QTest::newRow("Friday, evening") << 6 << "11:00:59 PM";
        QTest::newRow("Saturday, midnight") << 7 << "12:00:00 AM";
    }
    void todaysWakeTimeIsThatDaysStoredValue()
    {
        QFETCH(int, day);
        QFETCH(QString, stored);
        // Every other day holds a time of its own, which must not leak in.
        for (int other = 1; other <= 7; ++other) {
            // dayKeys() is indexed from 0 while days count from 1, hence `other - 1`.
            const QString key = AlarmSettings::dayKeys().at(other - 1);
            if (other != day)
                AlarmSettings::storeDay(key, QStringLiteral("%1:11:11 AM").arg(other));
            else if (!stored.isNull())
                AlarmSettings::storeDay(key, stored);
        }
        // The clock is frozen at 3:00 on the chosen day, so that day is "today" for the engine.
        kh::Clock::setNow(khtest::at(weekday(day), 3, 0));
        AlarmEngine engine;
        // Both spies are attached before load() so that the start-up emissions are counted.
        QSignalSpy wakeups(&engine, &AlarmEngine::wakeTimeChanged);
        QSignalSpy grid(&engine, &AlarmEngine::dayValueChanged);
        engine.load(QStringLiteral("0"));

        // A day that was never stored reads back as a null QString, not as "0".
        QCOMPARE(engine.wakeTime(), stored.isNull() ? QString() : stored);
        // load() announces today's wake time exactly once.
        QCOMPARE(wakeups.size(), 1);
        QCOMPARE(engine.week()->dayValue(day), engine.wakeTime());
        // Day numbers outside 1..7 (here 0 and 8) give an empty string, not some other day's
        // value.
        QCOMPARE(engine.week()->dayValue(0), QString());
        QCOMPARE(engine.week()->dayValue(8), QString());
        // The grid hears all seven days at start-up, as stored.
        const QMap<int, QString> days = told(grid);
        // Seven calls and seven distinct days together mean that each day is told exactly once at
        // start-up.
        QCOMPARE(days.size(), 7);
        QCOMPARE(grid.size(), 7);
        for (int other = 1; other <= 7; ++other)
            QCOMPARE(days.value(other), other == day ? engine.wakeTime() : QStringLiteral("%1:11:11 AM").arg(other));
    }

    void gridHearsOnlyWhatChanged()
    {
        // Only Tuesday has a time; it is Monday, so today's own value is the never-set one.
        AlarmSettings::storeDay(QStringLiteral("tue"), QStringLiteral("7:00:00 AM"));
        kh::Clock::setNow(khtest::at(weekday(2), 8, 0)); // Monday
        AlarmEngine engine;
        engine.load(QStringLiteral("0"));
        // These spies are attached after load(), so only the emissions of the tick below are
        // counted.
        QSignalSpy grid(&engine, &AlarmEngine::dayValueChanged);
        QSignalSpy wakeups(&engine, &AlarmEngine::wakeTimeChanged);
        // A tick on the same day with nothing changed in storage leaves the grid silent.
        engine.week()->dayTick();
        QVERIFY(grid.isEmpty());
        // Today's wake time is told on every tick, changed or not.
        QCOMPARE(wakeups.size(), 1);

        // Applying Tuesday's "0" emits one dayValueChanged(3, "0"). Today is Monday, so the wake
        // time stays Monday's unset value.
        engine.applyDay(3, QStringLiteral("0"));
        QCOMPARE(grid.size(), 1);
        QCOMPARE(grid.at(0).at(0).toInt(), 3);
        QCOMPARE(grid.at(0).at(1).toString(), QStringLiteral("0"));
        QCOMPARE(engine.wakeTime(), QString()); // Monday's, never set
    }

    void applyStoresTheDayAndTodayFollowsAtOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a time") << "9:01:00 AM";
        QTest::newRow("switched off") << "0";
    }
    void applyStoresTheDayAndTodayFollowsAtOnce()
    {
        QFETCH(QString, text);
        // Clock at Monday 5:00 with Monday stored as 6:30, so today's wake time starts as "6:30:00
        // AM".
        AlarmSettings::storeDay(QStringLiteral("mon"), QStringLiteral("6:30:00 AM"));
        kh::Clock::setNow(khtest::at(weekday(2), 5, 0)); // Monday
        AlarmEngine engine;
        engine.load(QStringLiteral("0"));
        QCOMPARE(engine.wakeTime(), QStringLiteral("6:30:00 AM"));
        // Changed behind the engine's back: read with the next apply.
        AlarmSettings::storeDay(QStringLiteral("thu"), QStringLiteral("5:00:00 AM"));
        // The engine does not reread storage by itself: Thursday (5) still reads empty until the
        // next apply.
        QCOMPARE(engine.week()->dayValue(5), QString());

        QSignalSpy notSaved(&engine, &AlarmEngine::dayNotSaved);
        // Day 2 is Monday, which is today, so the apply must reach the stored key, the grid value,
        // lastApplied and wakeTime at once.
        engine.applyDay(2, text);
        QVERIFY(notSaved.isEmpty());
        QCOMPARE(AlarmSettings::readDay(QStringLiteral("mon")), text);
        QCOMPARE(engine.week()->dayValue(2), text);
        QCOMPARE(engine.week()->lastApplied(), text);
        QCOMPARE(engine.wakeTime(), text);
        // Applying one day rereads the week, so the Thursday value stored behind the engine's back
        // now shows.
        QCOMPARE(engine.week()->dayValue(5), QStringLiteral("5:00:00 AM"));
        // Only the applied day is written; the days nobody stored stay unset in storage.
        for (const char *key : {"sun", "tue", "wen", "fri", "sat"})
            QCOMPARE(AlarmSettings::readDay(QLatin1String(key)), QString());
    }

    void applyThatCannotBeStoredSaysSoAndKeepsTheStoredWeek()
    {
        AlarmSettings::storeDay(QStringLiteral("fri"), QStringLiteral("8:00:00 AM"));
        kh::Clock::setNow(khtest::at(weekday(6), 5, 0)); // Friday
        AlarmEngine engine;
        engine.load(QStringLiteral("0"));
        // A plain file named "blocked" is created and the settings folder is pointed beneath it.
        // No folder can be made under a file, so storing the day must fail.
        const QString blocked = m_box->file(QStringLiteral("blocked"));
        QVERIFY(writeText(blocked, "x"));
        kh::SettingsStore::setFolder(blocked + QStringLiteral("/config"));

        QSignalSpy notSaved(&engine, &AlarmEngine::dayNotSaved);
        engine.applyDay(6, QStringLiteral("9:00:00 AM"));
        // The failure is reported once, with the day number 6 (Friday).
        QCOMPARE(notSaved.size(), 1);
        QCOMPARE(notSaved.at(0).at(0).toInt(), 6);
        // What the store holds is what the alarm goes by.
        QCOMPARE(engine.week()->lastApplied(), QStringLiteral("9:00:00 AM"));
        // lastApplied keeps the attempted text even though storing failed, while dayValue and
        // wakeTime go by what readDay returns from the store.
        QCOMPARE(engine.week()->dayValue(6), AlarmSettings::readDay(QStringLiteral("fri")));
        QCOMPARE(engine.wakeTime(), engine.week()->dayValue(6));
    }

    void newDayTakesOverAtMidnight_data()
    {
        // Sunday's stored value varies: a time, switched off, or never set (a null string, so it
        // is not stored at all).
        QTest::addColumn<QString>("sunday");
        QTest::newRow("a time") << "8:00:00 AM";
        QTest::newRow("switched off") << "0";
        QTest::newRow("never set") << QString();
    }
    void newDayTakesOverAtMidnight()
    {
        QFETCH(QString, sunday);
        AlarmSettings::storeDay(QStringLiteral("sat"), QStringLiteral("10:00:00 AM"));
        if (!sunday.isNull())
            AlarmSettings::storeDay(QStringLiteral("sun"), sunday);
        const QDate saturday = weekday(7);
        // Saturday at 23:59:59.900, leaving 100 ms before midnight.
        kh::Clock::setNow(khtest::at(saturday, 23, 59, 59, 900));
        AlarmEngine engine;
        engine.load(QStringLiteral("0"));
        QCOMPARE(engine.wakeTime(), QStringLiteral("10:00:00 AM"));
        // The timer waits for midnight, not a poll: its wait is the 100 ms left.
        QVERIFY(dayTimer(engine)->isActive());
        // An interval of 200 ms or less leaves slack above the 100 ms actually left.
        QVERIFY(dayTimer(engine)->interval() <= 200);
        QSignalSpy grid(&engine, &AlarmEngine::dayValueChanged);
        // The clock moves to 00:00:00.001 on Sunday; QTRY_COMPARE runs the event loop until the
        // day timer fires and today becomes Sunday.
        kh::Clock::setNow(khtest::at(saturday.addDays(1), 0, 0, 0, 1));
        QTRY_COMPARE(engine.wakeTime(), sunday.isNull() ? QString() : sunday);
        // The week itself did not change.
        QVERIFY(grid.isEmpty());
        // Then it sleeps long: at most a minute, so a changed clock is noticed.
        QTRY_VERIFY(dayTimer(engine)->interval() > 10000);
        // Between 10 s and 60 s: long enough that it is not a short poll, and short enough that a
        // changed system clock is noticed within a minute.
        QVERIFY(dayTimer(engine)->interval() <= 60000);
    }
};

QTEST_MAIN(TestWeekTable)
#include "tst_WeekTable.moc"
