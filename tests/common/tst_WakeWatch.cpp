/*
 * Tests WakeWatch, which takes a wall-clock time, a monotonic count in milliseconds and a wake
 * text on each check, and answers Ring, Missed or nothing. run drives it through the Clock seam
 * from a list of stretches, where ticks move both clocks together and a jump moves mainly the wall
 * clock, and it collects what the watch said as text. The rows walk through late starts, lateness
 * limits, clocks set back, midnight and the Berlin daylight-saving days. Other tests cover minute
 * precision, step classification, the lateness report and reset.
 */
#include "common/Clock.h"
#include "common/WakeWatch.h"

#include <QtTest>

#include <ctime>

using kh::Clock;
using kh::WakeWatch;

namespace {

// One stretch of readings: `count` ticks, each moving the wall clock (UTC)
// by `utcStep` ms and the monotonic clock by `monoStep` ms.
struct Stretch
{
    // Milliseconds added to the wall clock on each tick; a negative value sets the clock back.
    qint64 utcStep;
    qint64 monoStep;
    int count;
};

// Ordinary running: both clocks advance one second per tick.
Stretch ticks(int seconds) { return {1000, 1000, seconds}; }
// One tick where the wall clock leaps by the given seconds while the monotonic count moves a
// normal second, so the two disagree; jump(-60) sets the clock back a minute.
Stretch jump(qint64 seconds) { return {seconds * 1000, 1000, 1}; }

} // namespace
Q_DECLARE_METATYPE(QList<Stretch>)

class TestWakeWatch : public QObject
{
    Q_OBJECT

    // Drives the watch through the clock seam and writes down what it said,
    // as "ring 3:00:00 AM" or "missed 7:45:00 AM" with the wall-clock time.
    static QStringList run(WakeWatch &watch, const QString &wake, const QDateTime &start,
                           const QList<Stretch> &stretches,
                           QList<WakeWatch::Step> *steps = nullptr)
    {
        QStringList said;
        qint64 mono = 0;
        Clock::setNow(start);
        auto tick = [&] {
            const auto r = watch.check(Clock::now(), mono, wake);
            if (steps)
                steps->append(watch.lastStep());
            if (r.verdict == WakeWatch::Verdict::Ring)
                said << QStringLiteral("ring ") + kh::timeText(r.noticed.time());
            else if (r.verdict == WakeWatch::Verdict::Missed)
                said << QStringLiteral("missed ") + kh::timeText(r.noticed.time());
        };
        // A first check at the start time, before any stretch, gives the watch its baseline; it
        // can already ring, as the row starting at 07:30:00.200 shows.
        tick();
        for (const auto &s : stretches) {
            for (int i = 0; i < s.count; ++i) {
                Clock::advance(s.utcStep);
                mono += s.monoStep;
                tick();
            }
        }
        return said;
    }

    static QDateTime berlin(const char *iso)
    {
        return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    }

private slots:
    void initTestCase()
    {
        // TZ must be set and tzset called before any local time is built, so that every QDateTime
        // below is Berlin time.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // The daylight-saving days below rely on the zone's real rules.
        QCOMPARE(berlin("2027-03-28T01:59:59").addSecs(1).time(), QTime(3, 0));
    }
    void cleanup() { Clock::reset(); }

    void decides_data()
    {
        QTest::addColumn<QString>("wake");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Stretch>>("stretches");
        QTest::addColumn<QStringList>("said");

        QTest::newRow("normal ticks ring on the matching second")
            << "7:30:00 AM" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(20)}
            << QStringList{"ring 7:30:00 AM"};
        QTest::newRow("a day off never rings")
            << "0" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(20), jump(86400)}
            << QStringList{};
        QTest::newRow("a leading zero never rings")
            << "07:30:00 AM" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(20), jump(900)}
            << QStringList{};
        // 07:29:59.500 plus 1.7 s lands at 07:30:01.200, skipping the wake second, yet it still
        // rings, noticed at 7:30:01.
        QTest::newRow("a slow tick over the second still rings")
            << "7:30:00 AM" << "2027-01-12T07:29:59.500"
            << QList<Stretch>{{1700, 1700, 1}, ticks(5)} << QStringList{"ring 7:30:01 AM"};
        // 07:20:05 plus 835 s is 07:34:00, four minutes after the wake time.
        QTest::newRow("4 minutes late rings at once")
            << "7:30:00 AM" << "2027-01-12T07:20:00" << QList<Stretch>{ticks(5), jump(835), ticks(5)}
            << QStringList{"ring 7:34:00 AM"};
        // 07:29:00 plus 660 s is 07:40:00, so ten minutes late still rings.
        QTest::newRow("exactly 10 minutes late rings")
            << "7:30:00 AM" << "2027-01-12T07:29:00" << QList<Stretch>{jump(660), ticks(3)}
            << QStringList{"ring 7:40:00 AM"};
        // 07:20:05 plus 1495 s is 07:45:00, fifteen minutes late.
        QTest::newRow("15 minutes late is missed")
            << "7:30:00 AM" << "2027-01-12T07:20:00" << QList<Stretch>{ticks(5), jump(1495), ticks(5)}
            << QStringList{"missed 7:45:00 AM"};
        // 23:00 plus ten hours is 09:00 on the next day, and the 60 ticks that follow add no
        // further report.
        QTest::newRow("a night's sleep is missed once")
            << "7:30:00 AM" << "2027-01-12T23:00:00" << QList<Stretch>{jump(10 * 3600), ticks(60)}
            << QStringList{"missed 9:00:00 AM"};
        // The first check already lies past 7:30, and a late start is not reported as missed.
        QTest::newRow("started after the wake time says nothing")
            << "7:30:00 AM" << "2027-01-12T07:34:00" << QList<Stretch>{ticks(120)}
            << QStringList{};
        QTest::newRow("started in the matching second rings")
            << "7:30:00 AM" << "2027-01-12T07:30:00.200" << QList<Stretch>{ticks(3)}
            << QStringList{"ring 7:30:00 AM"};
        // Rings at 07:30:00 on the third tick, drops back to 07:29:03, and rings again when
        // 07:30:00 comes round.
        QTest::newRow("a clock set back rings again at the wake time")
            << "7:30:00 AM" << "2027-01-12T07:29:58" << QList<Stretch>{ticks(5), jump(-60), ticks(60)}
            << QStringList{"ring 7:30:00 AM", "ring 7:30:00 AM"};
        QTest::newRow("day change: midnight rings at the new date")
            << "12:00:00 AM" << "2027-01-12T23:59:55" << QList<Stretch>{ticks(10)}
            << QStringList{"ring 12:00:00 AM"};
        // 23:58 plus 300 s is 00:03:00 on the next date, three minutes late.
        QTest::newRow("day change: a jump over midnight rings late")
            << "12:00:00 AM" << "2027-01-12T23:58:00" << QList<Stretch>{jump(300), ticks(3)}
            << QStringList{"ring 12:03:00 AM"};
        // Local time goes from 01:59:59 straight to 03:00:00, so 2:30 never occurs and the ring
        // comes on the first tick after the gap.
        QTest::newRow("spring forward: the missing wake time rings after the gap")
            << "2:30:00 AM" << "2027-03-28T01:59:50" << QList<Stretch>{ticks(30)}
            << QStringList{"ring 3:00:00 AM"};
        QTest::newRow("spring forward: 3:00:00 AM rings as usual")
            << "3:00:00 AM" << "2027-03-28T01:59:50" << QList<Stretch>{ticks(30)}
            << QStringList{"ring 3:00:00 AM"};
        // Two hours of ticks pass 2:30 in summer time, then pass 2:30 again after 03:00 summer
        // time becomes 02:00 winter time; only the first rings.
        QTest::newRow("fall back: rings once across both occurrences")
            << "2:30:00 AM" << "2027-10-31T02:29:50+02:00"
            << QList<Stretch>{ticks(2 * 3600)} << QStringList{"ring 2:30:00 AM"};
        // After the ring at 02:30:00, 3540 s more reach 02:29:10 winter time, and the second 2:30
        // that follows stays silent.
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
        // 02:10 summer time plus 3300 s is 02:05 winter time; the wake time had not yet passed, so
        // the repeated 2:30 rings.
        QTest::newRow("fall back: a wake time not yet reached rings in the repeat")
            << "2:30:00 AM" << "2027-10-31T02:10:00+02:00"
            << QList<Stretch>{jump(3600 - 5 * 60), ticks(30 * 60)}
            << QStringList{"ring 2:30:00 AM"};
        // The jump lands at 02:29:50 winter time on the next date, where the wake time rings
        // again.
        QTest::newRow("fall back: the day after rings as usual")
            << "2:30:00 AM" << "2027-10-31T02:29:50+02:00"
            << QList<Stretch>{ticks(20), jump(25 * 3600 - 20), ticks(20)}
            << QStringList{"ring 2:30:00 AM", "ring 2:30:00 AM"};
        // A wake text without seconds never matches while the watch works to the second.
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
        // Rows written with +02:00 are turned into local time, so the times said read as Berlin
        // wall-clock times.
        const QDateTime at = QDateTime::fromString(start, Qt::ISODate).toLocalTime();
        QVERIFY(at.isValid());
        QCOMPARE(run(watch, wake, at, stretches), said);
    }

    void minutePrecision_data()
    {
        QTest::addColumn<QString>("wake");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Stretch>>("stretches");
        QTest::addColumn<int>("rings");
        QTest::addColumn<int>("missed");
        // From 07:29:50, 80 ticks reach 07:31:10, and each of the 60 checks inside the 7:30 minute
        // rings.
        QTest::newRow("rings in each tick of the set minute")
            << "7:30 AM" << "2027-01-12T07:29:50" << QList<Stretch>{ticks(80)} << 60 << 0;
        // The first check and both ticks fall inside 7:30, so all three ring.
        QTest::newRow("set to the running minute rings at once")
            << "7:30 AM" << "2027-01-12T07:30:20" << QList<Stretch>{ticks(2)} << 3 << 0;
        // 07:29:00 plus 300 s is 07:34:00, so there is one late ring.
        QTest::newRow("slept through the minute, 4 minutes late")
            << "7:30 AM" << "2027-01-12T07:29:00" << QList<Stretch>{jump(300)} << 1 << 0;
        // 07:29:00 plus 960 s is 07:45:00, reported as missed once.
        QTest::newRow("slept through the minute, 15 minutes late")
            << "7:30 AM" << "2027-01-12T07:29:00" << QList<Stretch>{jump(960)} << 0 << 1;
    }
    void minutePrecision()
    {
        QFETCH(QString, wake);
        QFETCH(QString, start);
        QFETCH(QList<Stretch>, stretches);
        QFETCH(int, rings);
        QFETCH(int, missed);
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
        // From 01:59:59 the first tick crosses to 03:00:00 and counts as DaylightSaving, the next
        // as Tick, and the 600 s leap as Jump; the wake text 0 keeps rings out of it.
        QCOMPARE(steps,
                 (QList<WakeWatch::Step>{WakeWatch::Step::First, WakeWatch::Step::DaylightSaving,
                                         WakeWatch::Step::Tick, WakeWatch::Step::Jump}));
    }

    void reportsLateness()
    {
        WakeWatch watch;
        Clock::setNow(berlin("2027-01-12T07:29:00"));
        watch.check(Clock::now(), 0, "7:30:00 AM");
        // Sixteen minutes on from 07:29 is 07:45, while the monotonic count moves only one second.
        Clock::advance(16 * 60 * 1000);
        const auto r = watch.check(Clock::now(), 1000, "7:30:00 AM");
        QCOMPARE(r.verdict, WakeWatch::Verdict::Missed);
        // Lateness is measured from the wake time, 7:30 to 7:45, not from the previous check.
        QCOMPARE(r.lateMSecs, 15 * 60 * 1000);
        QCOMPARE(r.wakeText, QStringLiteral("7:30:00 AM"));
        QCOMPARE(kh::missedAlarmSummary(), QStringLiteral("Missed alarm"));
        const QString body = kh::missedAlarmBody(r.wakeText, r.noticed);
        QVERIFY2(body.contains("7:30:00 AM") && body.contains("7:45:00 AM"), qPrintable(body));
    }

    void resetStartsAgainFromABaseline()
    {
        WakeWatch watch;
        Clock::setNow(berlin("2027-01-12T07:29:00"));
        watch.check(Clock::now(), 0, "7:30:00 AM");
        // After reset the next check is a fresh baseline, so passing 7:30 on the way to 07:34 says
        // nothing, as with a late start.
        watch.reset();
        Clock::advance(5 * 60 * 1000);
        QCOMPARE(watch.check(Clock::now(), 1000, "7:30:00 AM").verdict,
                 WakeWatch::Verdict::Nothing);
    }
};

QTEST_GUILESS_MAIN(TestWakeWatch)
#include "tst_WakeWatch.moc"
