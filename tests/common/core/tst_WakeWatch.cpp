// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/Clock.h"
#include "common/core/WakeWatch.h"

#include <QtTest>

#include <ctime>

using kh::Clock;
using kh::WakeWatch;

namespace {

// One stretch of readings: `count` ticks, each moving the wall clock (UTC)
// by `utcStep` ms and the monotonic clock by `monoStep` ms.
struct Stretch
{
    // Wall-clock step per tick in ms. It may be negative to set the clock back.
    qint64 utcStep;
    // Monotonic step per tick. It stays 1000 in jumps, and the gap between this and utcStep is
    // what tellsStepsApart reports as a Jump.
    qint64 monoStep;
    int count;
};

// n ordinary seconds, with both clocks moving 1 s per tick.
Stretch ticks(int seconds) { return {1000, 1000, seconds}; }
// One tick in which the wall clock moves the given seconds while one monotonic second passes. For
// example, jump(-60) sets the clock back a minute.
Stretch jump(qint64 seconds) { return {seconds * 1000, 1000, 1}; }

} // namespace
// This lets QList<Stretch> serve as a QTest column type for QFETCH.
Q_DECLARE_METATYPE(QList<Stretch>)

class TestWakeWatch : public QObject
{
    Q_OBJECT

    // Sets the clock seam to `start` and calls `tick` with the monotonic count
    // at the start and after each step of the stretches.
    template<typename Tick>
    static void drive(const QDateTime &start, const QList<Stretch> &stretches, Tick tick)
    {
        qint64 mono = 0;
        Clock::setNow(start);
        // The first call comes at monotonic 0, before any stretch, so the watch always gets a
        // baseline reading. For example, {ticks(2)} gives three calls, at 0, 1000 and 2000.
        tick(mono);
        for (const auto &s : stretches) {
            for (int i = 0; i < s.count; ++i) {
                Clock::advance(s.utcStep);
                mono += s.monoStep;
                tick(mono);
            }
        }
    }

    // Drives the watch through the clock seam and writes down what it said,
    // as "ring 3:00:00 AM" or "missed 7:45:00 AM" with the wall-clock time.
    static QStringList run(WakeWatch &watch, const QString &wake, const QDateTime &start,
                           const QList<Stretch> &stretches,
                           QList<WakeWatch::Step> *steps = nullptr)
    {
        QStringList said;
        auto tick = [&](qint64 mono) {
            const auto r = watch.check(Clock::now(), mono, wake);
            if (steps)
                steps->append(watch.lastStep());
            // Each miss is logged with the time it was noticed, not its wake time. Several misses
            // in one reading therefore give repeated identical lines.
            for (int i = 0; i < r.missed.size(); ++i)
                said << QStringLiteral("missed ") + kh::timeText(r.noticed.time());
            if (r.verdict == WakeWatch::Verdict::Ring)
                said << QStringLiteral("ring ") + kh::timeText(r.noticed.time());
        };
        drive(start, stretches, tick);
        return said;
    }

    // The same with a wake time per weekday, given as "Mon=0;Tue=10:30:00 PM"
    // (days not named are never set). Writes down which day's wake time
    // rang or was missed and when, as "missed 11:00:00 PM Mon at Tue
    // 5:00:00 AM, 360 min late" or "ring 6:00:00 AM Tue at Tue 6:00:00 AM".
    static QStringList runWeek(const QString &week, const QDateTime &start,
                               const QList<Stretch> &stretches)
    {
        QHash<QString, QString> byDay;
        for (const QString &day : week.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            byDay.insert(day.section(QLatin1Char('='), 0, 0), day.section(QLatin1Char('='), 1));
        // The watch asks for the wake text of whichever dates it needs, so one reading spanning
        // days can judge each date by its own setting.
        const WakeWatch::WakeOf wakeOf = [&byDay](const QDate &date) {
            return byDay.value(date.toString(QStringLiteral("ddd")));
        };
        auto said = [](const QString &what, const QString &wake, const QDate &day,
                       const QDateTime &noticed) {
            return QStringLiteral("%1 %2 %3 at %4 %5")
                .arg(what, wake, day.toString(QStringLiteral("ddd")),
                     noticed.date().toString(QStringLiteral("ddd")), kh::timeText(noticed.time()));
        };
        QStringList log;
        WakeWatch watch;
        auto tick = [&](qint64 mono) {
            const auto r = watch.check(Clock::now(), mono, wakeOf);
            for (const auto &miss : r.missed)
                log << said(QStringLiteral("missed"), miss.wakeText, miss.wakeDate, r.noticed)
                           + QStringLiteral(", %1 min late").arg(miss.lateMSecs / 60000);
            if (r.verdict == WakeWatch::Verdict::Ring)
                log << said(QStringLiteral("ring"), r.wakeText, r.wakeDate, r.noticed);
        };
        drive(start, stretches, tick);
        return log;
    }

    static QDateTime berlin(const char *iso)
    {
        // With no offset in the text, Qt::ISODate yields local time, which follows the TZ set in
        // initTestCase.
        return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    }

private slots:
    void initTestCase()
    {
        // TZ is set and tzset called before any local-time conversion. The check that follows
        // fails at once if the system lacks this zone's rules, instead of letting the
        // daylight-saving rows fail obscurely.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // The daylight-saving days below rely on the zone's real rules.
        QCOMPARE(berlin("2027-03-28T01:59:59").addSecs(1).time(), QTime(3, 0));
    }
    // This undoes setNow, so no slot inherits another's fixed time.
    void cleanup() { Clock::reset(); }

    void decides_data()
    {
        QTest::addColumn<QString>("wake");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Stretch>>("stretches");
        QTest::addColumn<QStringList>("said");

        // From 7:29:50, the 10th tick is the one reading whose second equals the wake time.
        QTest::newRow("normal ticks ring on the matching second")
            << "7:30:00 AM" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(20)}
            << QStringList{"ring 7:30:00 AM"};
        // "0" marks a day off. Neither ticking over 7:30 nor a jump of a whole day rings or
        // misses.
        QTest::newRow("a day off never rings")
            << "0" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(20), jump(86400)}
            << QStringList{};
        // The wake text must match the watch's format exactly, so a leading zero makes it
        // unreadable and silent.
        QTest::newRow("a leading zero never rings")
            << "07:30:00 AM" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(20), jump(900)}
            << QStringList{};
        // A 1.7 s tick from 7:29:59.5 lands on 7:30:01.2 and skips 7:30:00. The first reading past
        // the wake second rings.
        QTest::newRow("a slow tick over the second still rings")
            << "7:30:00 AM" << "2027-01-12T07:29:59.500"
            << QList<Stretch>{{1700, 1700, 1}, ticks(5)} << QStringList{"ring 7:30:01 AM"};
        // Five ticks reach 7:20:05, and jump(835) lands on 7:34:00, 4 minutes late, which still
        // rings.
        QTest::newRow("4 minutes late rings at once")
            << "7:30:00 AM" << "2027-01-12T07:20:00" << QList<Stretch>{ticks(5), jump(835), ticks(5)}
            << QStringList{"ring 7:34:00 AM"};
        // jump(660) from 7:29:00 lands on 7:40:00. Being exactly 10 minutes late is still within
        // the limit.
        QTest::newRow("exactly 10 minutes late rings")
            << "7:30:00 AM" << "2027-01-12T07:29:00" << QList<Stretch>{jump(660), ticks(3)}
            << QStringList{"ring 7:40:00 AM"};
        // 7:20:05 plus 1495 s is 7:45:00, 15 minutes late, so a miss is reported instead of a
        // ring.
        QTest::newRow("15 minutes late is missed")
            << "7:30:00 AM" << "2027-01-12T07:20:00" << QList<Stretch>{ticks(5), jump(1495), ticks(5)}
            << QStringList{"missed 7:45:00 AM"};
        // 23:00 plus 10 h is 9:00, and the miss is told once; the 60 ticks after it stay silent.
        QTest::newRow("a night's sleep is missed once")
            << "7:30:00 AM" << "2027-01-12T23:00:00" << QList<Stretch>{jump(10 * 3600), ticks(60)}
            << QStringList{"missed 9:00:00 AM"};
        // The first reading only sets a baseline, so a wake time already past at that moment is
        // neither rung nor missed.
        QTest::newRow("started after the wake time says nothing")
            << "7:30:00 AM" << "2027-01-12T07:34:00" << QList<Stretch>{ticks(120)}
            << QStringList{};
        // A first reading that falls inside the wake second itself does ring.
        QTest::newRow("started in the matching second rings")
            << "7:30:00 AM" << "2027-01-12T07:30:00.200" << QList<Stretch>{ticks(3)}
            << QStringList{"ring 7:30:00 AM"};
        // It rings at 7:30:00, and the ticks end at 7:30:03. jump(-60) moves the clock to 7:29:03,
        // and passing 7:30:00 again rings a second time.
        QTest::newRow("a clock set back rings again at the wake time")
            << "7:30:00 AM" << "2027-01-12T07:29:58" << QList<Stretch>{ticks(5), jump(-60), ticks(60)}
            << QStringList{"ring 7:30:00 AM", "ring 7:30:00 AM"};
        // The 5th tick reaches 0:00:00, and the wake time is judged against the new date.
        QTest::newRow("day change: midnight rings at the new date")
            << "12:00:00 AM" << "2027-01-12T23:59:55" << QList<Stretch>{ticks(10)}
            << QStringList{"ring 12:00:00 AM"};
        // 23:58 plus 300 s is 0:03, 3 minutes late on the new date, so it rings.
        QTest::newRow("day change: a jump over midnight rings late")
            << "12:00:00 AM" << "2027-01-12T23:58:00" << QList<Stretch>{jump(300), ticks(3)}
            << QStringList{"ring 12:03:00 AM"};
        // Local time skips from 1:59:59 to 3:00:00 that night, so 2:30 never occurs. It rings at
        // the first reading after the gap, the 10th tick.
        QTest::newRow("spring forward: the missing wake time rings after the gap")
            << "2:30:00 AM" << "2027-03-28T01:59:50" << QList<Stretch>{ticks(30)}
            << QStringList{"ring 3:00:00 AM"};
        QTest::newRow("spring forward: 3:00:00 AM rings as usual")
            << "3:00:00 AM" << "2027-03-28T01:59:50" << QList<Stretch>{ticks(30)}
            << QStringList{"ring 3:00:00 AM"};
        // Two hours of ticks from 2:29:50 summer time pass 2:30 in summer time and again in winter
        // time, and only the first rings.
        QTest::newRow("fall back: rings once across both occurrences")
            << "2:30:00 AM" << "2027-10-31T02:29:50+02:00"
            << QList<Stretch>{ticks(2 * 3600)} << QStringList{"ring 2:30:00 AM"};
        // It rings, and the ticks end at 2:30:10 summer time. jump(3540) lands at 2:29:10 winter
        // time, and passing 2:30 again stays silent.
        QTest::newRow("fall back: a jump into the second occurrence stays silent")
            << "2:30:00 AM" << "2027-10-31T02:29:50+02:00"
            << QList<Stretch>{ticks(20), jump(3600 - 60), ticks(120)}
            << QStringList{"ring 2:30:00 AM"};
        // Ticks come a little later in their second after the jump than
        // before it: the wake second that rang still had its turn.
        QTest::newRow("fall back: a jump right after ringing, ticks later in the second")
            << "2:30:00 AM" << "2027-10-31T02:29:59.002+02:00"
            << QList<Stretch>{ticks(1), Stretch{3600 * 1000 - 3000 + 40, 1000, 1}, ticks(10)}
            << QStringList{"ring 2:30:00 AM"};
        // jump(3300) from 2:10 summer time lands at 2:05 winter time, before 2:30 was ever
        // reached, so the 2:30 in the repeated hour rings.
        QTest::newRow("fall back: a wake time not yet reached rings in the repeat")
            << "2:30:00 AM" << "2027-10-31T02:10:00+02:00"
            << QList<Stretch>{jump(3600 - 5 * 60), ticks(30 * 60)}
            << QStringList{"ring 2:30:00 AM"};
        // The ticks end at 2:30:10 summer time, and 25 h minus 20 s later it is 2:29:50 winter
        // time on the next day. The extra hour covers the repeat, and that day rings again.
        QTest::newRow("fall back: the day after rings as usual")
            << "2:30:00 AM" << "2027-10-31T02:29:50+02:00"
            << QList<Stretch>{ticks(20), jump(25 * 3600 - 20), ticks(20)}
            << QStringList{"ring 2:30:00 AM", "ring 2:30:00 AM"};
        // A wake text without seconds belongs to Minute precision, so the default watch never
        // rings it.
        QTest::newRow("minute precision is not this watch's mode")
            << "7:30 AM" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(20)} << QStringList{};
    }
    void decides()
    {
        QFETCH(QString, wake);
        QFETCH(QString, start);
        QFETCH(QList<Stretch>, stretches);
        QFETCH(QStringList, said);
        WakeWatch watch;
        // toLocalTime turns the +02:00 starts into local time. The offset is what picks which of
        // the two 2:29:50 readings a fall-back row starts at.
        const QDateTime at = QDateTime::fromString(start, Qt::ISODate).toLocalTime();
        QVERIFY(at.isValid());
        QCOMPARE(run(watch, wake, at, stretches), said);
    }

    // Readings that cross midnight judge each day by its own wake time.
    // 14 December 2026 is a Monday; Berlin's clocks go forward in the night
    // to Sunday 28 March 2027 and back in the night to Sunday 31 October.
    void acrossMidnight_data()
    {
        QTest::addColumn<QString>("week");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Stretch>>("stretches");
        QTest::addColumn<QStringList>("said");

        // From 22:00, 9 h lands at Tuesday 7:00. Monday is off and Tuesday's 10:30 PM is still
        // ahead, so nothing is said.
        QTest::newRow("slept 22:00 to 7:00, Monday off, Tuesday 10:30 PM: nothing")
            << "Mon=0;Tue=10:30:00 PM" << "2026-12-14T22:00:00"
            << QList<Stretch>{jump(9 * 3600), ticks(60)} << QStringList{};
        // At Tuesday 0:03, Tuesday's 11:55 PM is still ahead, and the 11:55 PM just passed
        // belonged to Monday, which is off.
        QTest::newRow("slept 23:50 to 0:03, Tuesday 11:55 PM: nothing")
            << "Mon=0;Tue=11:55:00 PM" << "2026-12-14T23:50:00"
            << QList<Stretch>{jump(13 * 60), ticks(60)} << QStringList{};
        QTest::newRow("slept 23:50 to 0:03, Monday never set, Tuesday 11:55 PM: nothing")
            << "Tue=11:55:00 PM" << "2026-12-14T23:50:00"
            << QList<Stretch>{jump(13 * 60), ticks(60)} << QStringList{};
        // Judged from Tuesday 0:03, Monday's 11:55 PM is 8 minutes late. That is within the limit,
        // so it rings under Monday's name.
        QTest::newRow("slept 23:50 to 0:03, Monday 11:55 PM: Monday's rings late")
            << "Mon=11:55:00 PM;Tue=11:55:00 PM" << "2026-12-14T23:50:00"
            << QList<Stretch>{jump(13 * 60), ticks(60)}
            << QStringList{"ring 11:55:00 PM Mon at Tue 12:03:00 AM"};
        // A 7 h jump lands at Tuesday 5:00, when Monday's 11:00 PM is 360 minutes late and missed.
        // The following hour of ticks rings Tuesday's 6:00 on time.
        QTest::newRow("slept 22:00 to 5:00, Monday 11:00 PM, Tuesday 6:00 AM: "
                      "Monday's missed, Tuesday's rings")
            << "Mon=11:00:00 PM;Tue=6:00:00 AM" << "2026-12-14T22:00:00"
            << QList<Stretch>{jump(7 * 3600), ticks(3600 + 5)}
            << QStringList{"missed 11:00:00 PM Mon at Tue 5:00:00 AM, 360 min late",
                           "ring 6:00:00 AM Tue at Tue 6:00:00 AM"};
        // At 6:05, Monday's 11:00 PM is 425 minutes late and missed, while Tuesday's 6:00 is 5
        // minutes late and rings. The miss is logged first.
        QTest::newRow("slept 22:00 to 6:05: Monday's missed and Tuesday's rings late")
            << "Mon=11:00:00 PM;Tue=6:00:00 AM" << "2026-12-14T22:00:00"
            << QList<Stretch>{jump(8 * 3600 + 5 * 60), ticks(60)}
            << QStringList{"missed 11:00:00 PM Mon at Tue 6:05:00 AM, 425 min late",
                           "ring 6:00:00 AM Tue at Tue 6:05:00 AM"};
        // The jump from 23:55 to 0:05 passes Monday's 11:58 PM, 7 minutes late, and Tuesday's
        // 12:02 AM, 3 minutes late. Only one ring follows, named by the later wake time.
        QTest::newRow("two within ten minutes ring once, named by the latest")
            << "Mon=11:58:00 PM;Tue=12:02:00 AM" << "2026-12-14T23:55:00"
            << QList<Stretch>{jump(10 * 60), ticks(60)}
            << QStringList{"ring 12:02:00 AM Tue at Tue 12:05:00 AM"};
        // Monday 6:00 plus 3 days and 2 h lands at Thursday 8:00. Monday is 73 h (4380 min) late,
        // Tuesday is off, Wednesday is 1500 min late and Thursday 60 min; the misses come oldest
        // first.
        QTest::newRow("slept three nights: each day's miss is told once")
            << "Mon=7:00:00 AM;Tue=0;Wed=7:00:00 AM;Thu=7:00:00 AM" << "2026-12-14T06:00:00"
            << QList<Stretch>{jump(3 * 86400 + 2 * 3600), ticks(60)}
            << QStringList{"missed 7:00:00 AM Mon at Thu 8:00:00 AM, 4380 min late",
                           "missed 7:00:00 AM Wed at Thu 8:00:00 AM, 1500 min late",
                           "missed 7:00:00 AM Thu at Thu 8:00:00 AM, 60 min late"};
        QTest::newRow("ticks over midnight ring each day's own time")
            << "Mon=11:59:59 PM;Tue=12:00:01 AM" << "2026-12-14T23:59:55"
            << QList<Stretch>{ticks(10)}
            << QStringList{"ring 11:59:59 PM Mon at Mon 11:59:59 PM",
                           "ring 12:00:01 AM Tue at Tue 12:00:01 AM"};
        // Monday's 12:00:01 AM was early Monday, and Tuesday's 11:59:59 PM is late Tuesday.
        // Neither falls within these ten seconds.
        QTest::newRow("ticks over midnight: the day before's time is not the new day's")
            << "Mon=12:00:01 AM;Tue=11:59:59 PM" << "2026-12-14T23:59:55"
            << QList<Stretch>{ticks(10)} << QStringList{};
        // Tuesday 0:30 set back by 1 h 30 min 2 s gives Monday 22:59:58. The ticks then pass
        // Monday's 11:00 PM, which rings.
        QTest::newRow("a clock set back over midnight rings the day before's time again")
            << "Mon=11:00:00 PM" << "2026-12-15T00:30:00"
            << QList<Stretch>{jump(-(3600 + 30 * 60 + 2)), ticks(5)}
            << QStringList{"ring 11:00:00 PM Mon at Mon 11:00:00 PM"};

        // Eight real hours from Saturday 22:00 reach Sunday 7:00 local, because the night loses an
        // hour.
        QTest::newRow("spring forward: Saturday off, Sunday 10:30 PM, slept 22:00 to 7:00")
            << "Sat=0;Sun=10:30:00 PM" << "2027-03-27T22:00:00"
            << QList<Stretch>{jump(8 * 3600), ticks(60)} << QStringList{};
        QTest::newRow("spring forward: Sunday 11:55 PM, slept 23:50 to 0:03")
            << "Sat=0;Sun=11:55:00 PM" << "2027-03-27T23:50:00"
            << QList<Stretch>{jump(13 * 60), ticks(60)} << QStringList{};
        // From 22:00, 6 real hours reach Sunday 5:00 local. Saturday's 11:00 PM is 300 minutes
        // late by elapsed time, since the skipped hour never passed.
        QTest::newRow("spring forward: Saturday 11:00 PM missed, Sunday 6:00 AM rings")
            << "Sat=11:00:00 PM;Sun=6:00:00 AM" << "2027-03-27T22:00:00"
            << QList<Stretch>{jump(6 * 3600), ticks(3600 + 5)}
            << QStringList{"missed 11:00:00 PM Sat at Sun 5:00:00 AM, 300 min late",
                           "ring 6:00:00 AM Sun at Sun 6:00:00 AM"};
        // The jump lands at 1:59:40. On the 20th tick the clock skips to 3:00:00, where Sunday's
        // 2:30 rings.
        QTest::newRow("spring forward: after midnight, the gap's wake time rings at 3:00")
            << "Sat=0;Sun=2:30:00 AM" << "2027-03-27T23:59:55"
            << QList<Stretch>{jump(2 * 3600 - 5 - 10), ticks(30)}
            << QStringList{"ring 2:30:00 AM Sun at Sun 3:00:00 AM"};
        // From 22:00 summer time, 8 h reach 5:00 winter time. Saturday's 11:00 PM is 420 minutes
        // late, because the repeated hour is counted once.
        QTest::newRow("fall back: Saturday 11:00 PM missed, Sunday 6:00 AM rings")
            << "Sat=11:00:00 PM;Sun=6:00:00 AM" << "2027-10-30T22:00:00"
            << QList<Stretch>{jump(8 * 3600), ticks(3600 + 5)}
            << QStringList{"missed 11:00:00 PM Sat at Sun 5:00:00 AM, 420 min late",
                           "ring 6:00:00 AM Sun at Sun 6:00:00 AM"};
        // The jump lands at 2:29:40 summer time. Two hours of ticks pass 2:30 twice, and only the
        // first rings.
        QTest::newRow("fall back: after midnight, 2:30 AM rings once in the repeated hour")
            << "Sat=0;Sun=2:30:00 AM" << "2027-10-30T23:59:55"
            << QList<Stretch>{jump(2 * 3600 + 29 * 60 + 55 - 10), ticks(2 * 3600)}
            << QStringList{"ring 2:30:00 AM Sun at Sun 2:30:00 AM"};
    }
    void acrossMidnight()
    {
        QFETCH(QString, week);
        QFETCH(QString, start);
        QFETCH(QList<Stretch>, stretches);
        QFETCH(QStringList, said);
        // These starts carry no offset, so they already parse as local time.
        const QDateTime at = QDateTime::fromString(start, Qt::ISODate);
        QVERIFY(at.isValid());
        QCOMPARE(runWeek(week, at, stretches), said);
    }

    // A clock set forward by a month tells one week of misses, not thirty.
    void aLongJumpTellsTheLastWeek()
    {
        const QString everyDay = "Sun=7:00:00 AM;Mon=7:00:00 AM;Tue=7:00:00 AM;Wed=7:00:00 AM;"
                                 "Thu=7:00:00 AM;Fri=7:00:00 AM;Sat=7:00:00 AM";
        // Monday 6:00 plus 30 days and 2 h lands at Wednesday 8:00. Only the seven latest wake
        // times are told, oldest first: Thursday's is 6 days and 1 h late (8700 min) and
        // Wednesday's is 60 min late.
        const QStringList said =
            runWeek(everyDay, berlin("2026-12-14T06:00:00"), {jump(30 * 86400 + 2 * 3600), ticks(5)});
        QCOMPARE(said.size(), 7);
        QCOMPARE(said.constFirst(), QStringLiteral("missed 7:00:00 AM Thu at Wed 8:00:00 AM, 8700 min late"));
        QCOMPARE(said.constLast(), QStringLiteral("missed 7:00:00 AM Wed at Wed 8:00:00 AM, 60 min late"));
    }

    void minutePrecision_data()
    {
        QTest::addColumn<QString>("wake");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Stretch>>("stretches");
        // Counts are compared instead of texts, because in Minute precision every reading within
        // the set minute rings.
        QTest::addColumn<int>("rings");
        QTest::addColumn<int>("missed");
        // 81 readings run from 7:29:50 to 7:31:10, and exactly 60 of them fall in 7:30.
        QTest::newRow("rings in each tick of the set minute")
            << "7:30 AM" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(80)} << 60 << 0;
        // The three readings at 7:30:20, 7:30:21 and 7:30:22 all ring.
        QTest::newRow("set to the running minute rings at once")
            << "7:30 AM" << "2027-01-12T07:30:20" << QList<Stretch>{ticks(2)} << 3 << 0;
        // 7:29:00 plus 300 s is 7:34:00, 4 minutes late, so it rings once.
        QTest::newRow("slept through the minute, 4 minutes late")
            << "7:30 AM" << "2027-01-12T07:29:00" << QList<Stretch>{jump(300)} << 1 << 0;
        // 7:29:00 plus 960 s is 7:45:00, 15 minutes late, so one miss.
        QTest::newRow("slept through the minute, 15 minutes late")
            << "7:30 AM" << "2027-01-12T07:29:00" << QList<Stretch>{jump(960)} << 0 << 1;
        // The one set time recurs every day: each day a step passed counts.
        QTest::newRow("slept a day and woke 5 minutes late: yesterday's missed, today's rings")
            << "7:30 AM" << "2027-01-12T07:00:00" << QList<Stretch>{jump(86400 + 35 * 60)} << 1 << 1;
        // 7:00 plus 49 h is 8:00 two days on. The jump passes 7:30 three times, each more than 10
        // minutes late, giving three misses.
        QTest::newRow("slept two days and an hour: three misses")
            << "7:30 AM" << "2027-01-12T07:00:00" << QList<Stretch>{jump(2 * 86400 + 3600)} << 0 << 3;
        // 22:00 plus 9 h 35 min is 7:35 the next day, 5 minutes late, so it rings.
        QTest::newRow("slept from the evening to 7:35: rings")
            << "7:30 AM" << "2027-01-12T22:00:00" << QList<Stretch>{jump(9 * 3600 + 35 * 60)} << 1 << 0;
    }
    void minutePrecision()
    {
        QFETCH(QString, wake);
        QFETCH(QString, start);
        QFETCH(QList<Stretch>, stretches);
        QFETCH(int, rings);
        QFETCH(int, missed);
        // A watch built for Minute precision; the run helper is shared with the second-precision
        // rows.
        WakeWatch watch(WakeWatch::Precision::Minute);
        const QStringList said =
            run(watch, wake, QDateTime::fromString(start, Qt::ISODate), stretches);
        QCOMPARE(said.filter(QStringLiteral("ring")).size(), rings);
        QCOMPARE(said.filter(QStringLiteral("missed")).size(), missed);
    }

    void tellsStepsApart()
    {
        WakeWatch watch;
        QList<WakeWatch::Step> steps;
        // Normal tick, spring-forward transition, a jump of the clock.
        run(watch, "0", berlin("2027-03-28T01:59:59"), {ticks(1), ticks(1), jump(600)}, &steps);
        QCOMPARE(steps,
                 (QList<WakeWatch::Step>{WakeWatch::Step::First, WakeWatch::Step::DaylightSaving,
                                         WakeWatch::Step::Tick, WakeWatch::Step::Jump}));
    }

    void reportsLateness()
    {
        WakeWatch watch;
        Clock::setNow(berlin("2027-01-12T07:29:00"));
        watch.check(Clock::now(), 0, "7:30:00 AM");
        // Sixteen minutes after 7:29:00 is 7:45:00. Lateness is measured from the wake time, 15
        // minutes, which is past the limit.
        Clock::advance(16 * 60 * 1000);
        const auto r = watch.check(Clock::now(), 1000, "7:30:00 AM");
        QCOMPARE(r.verdict, WakeWatch::Verdict::Missed);
        QCOMPARE(r.lateMSecs, 15 * 60 * 1000);
        QCOMPARE(r.wakeText, QStringLiteral("7:30:00 AM"));
        QCOMPARE(kh::missedAlarmSummary(), QStringLiteral("Missed alarm"));
        // The body must name both the wake time and the time it was noticed.
        const QString body = kh::missedAlarmBody(r.wakeText, r.noticed);
        QVERIFY2(body.contains("7:30:00 AM") && body.contains("7:45:00 AM"), qPrintable(body));
    }

    // A wake time of the day before names its date; one of the same day
    // reads as it always did.
    void missedBodyNamesAnotherDay()
    {
        const QDateTime noticed = berlin("2026-12-15T05:00:00");
        // A wake date different from the noticed one is named in the body. A wake date equal to
        // the noticed one gives the same text as omitting it.
        QCOMPARE(kh::missedAlarmBody("11:00:00 PM", noticed, QDate(2026, 12, 14)),
                 QStringLiteral("The alarm set for 11:00:00 PM on 12/14/2026 did not ring. "
                                "Noticed at 5:00:00 AM on 12/15/2026."));
        QCOMPARE(kh::missedAlarmBody("4:00:00 AM", noticed, QDate(2026, 12, 15)),
                 kh::missedAlarmBody("4:00:00 AM", noticed));
        QCOMPARE(kh::missedAlarmBody("4:00:00 AM", noticed),
                 QStringLiteral("The alarm set for 4:00:00 AM did not ring. "
                                "Noticed at 5:00:00 AM on 12/15/2026."));
    }

    void resetStartsAgainFromABaseline()
    {
        WakeWatch watch;
        Clock::setNow(berlin("2027-01-12T07:29:00"));
        watch.check(Clock::now(), 0, "7:30:00 AM");
        watch.reset();
        Clock::advance(5 * 60 * 1000);
        // After reset the next reading is a fresh baseline. The 7:30 passed in the 5-minute gap is
        // neither rung nor missed, although a 4-minute lateness would otherwise ring.
        QCOMPARE(watch.check(Clock::now(), 1000, "7:30:00 AM").verdict,
                 WakeWatch::Verdict::Nothing);
    }
};

QTEST_GUILESS_MAIN(TestWakeWatch)
#include "tst_WakeWatch.moc"
