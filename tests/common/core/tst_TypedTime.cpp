// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/TypedTime.h"

#include <QtTest>

#include <optional>

using kh::TypedTime;

// TypedTime::read takes hour, minute, optional second and AM/PM texts and yields per-part validity
// flags, a 24-hour QTime and an upper-case marker.
class TestTypedTime : public QObject
{
    Q_OBJECT

private slots:
    // Both alarm clocks read their parts here: dawnbell and dawnchorus
    // without a second, the wake-time watch with or without one.
    void read_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<bool>("hasSecond");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QTime>("time"); // invalid where the parts are no time
        QTest::newRow("no second") << "7" << "30" << false << "" << "AM" << QTime(7, 30, 0);
        // 7:30:15 PM becomes 19:30:15. The next rows show 12 AM mapping to hour 0 and 12 PM to
        // hour 12, while hours 0 and 13 are invalid.
        QTest::newRow("with second") << "7" << "30" << true << "15" << "PM" << QTime(19, 30, 15);
        QTest::newRow("leading zeros, blanks, small marker")
            << " 07" << "5 " << true << "09" << " pm" << QTime(19, 5, 9);
        QTest::newRow("12 AM is midnight") << "12" << "00" << false << "" << "AM" << QTime(0, 0);
        QTest::newRow("12 PM is noon") << "12" << "00" << true << "00" << "PM" << QTime(12, 0);
        QTest::newRow("hour 13") << "13" << "00" << false << "" << "PM" << QTime();
        QTest::newRow("hour 0") << "0" << "00" << false << "" << "AM" << QTime();
        QTest::newRow("minute 60") << "7" << "60" << false << "" << "AM" << QTime();
        QTest::newRow("second 60") << "7" << "00" << true << "60" << "AM" << QTime();
        // A second that is present but empty is invalid, which is why read passes an absent second
        // as nullopt rather than as an empty string.
        QTest::newRow("empty second") << "7" << "00" << true << "" << "AM" << QTime();
        QTest::newRow("signed") << "7" << "-1" << false << "" << "AM" << QTime();
        // "00007" fails although its number is 7, because the limit counts characters rather than
        // checking the value.
        QTest::newRow("five characters") << "00007" << "00" << false << "" << "AM" << QTime();
        QTest::newRow("marker XM") << "7" << "00" << false << "" << "XM" << QTime();
    }
    void read()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(bool, hasSecond);
        QFETCH(QString, second);
        QFETCH(QString, marker);
        QFETCH(QTime, time);
        const TypedTime typed =
            TypedTime::read(hour, minute, hasSecond ? std::optional<QString>(second) : std::nullopt, marker);
        // validity and time are compared separately, so an invalid reading must also yield an
        // invalid QTime. When the reading is valid, the marker must come back upper-case and agree
        // with the 24-hour hour.
        QCOMPARE(typed.valid(), time.isValid());
        QCOMPARE(typed.time(), time);
        if (typed.valid())
            QCOMPARE(typed.marker, time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    // wakesong's lists hold two digits a number; dawn's clocks take up to four.
    void digitsLimit()
    {
        // The last argument caps each part's characters. "007" passes the default cap but fails a
        // cap of 2, which clears only hourValid. Two-digit parts with leading zeros still read
        // under that cap.
        QVERIFY(TypedTime::read(QStringLiteral("007"), QStringLiteral("00"), std::nullopt, QStringLiteral("AM")).valid());
        QVERIFY(!TypedTime::read(QStringLiteral("007"), QStringLiteral("00"), std::nullopt, QStringLiteral("AM"), 2).hourValid);
        QVERIFY(!TypedTime::read(QStringLiteral("7"), QStringLiteral("005"), std::nullopt, QStringLiteral("AM"), 2).minuteValid);
        QCOMPARE(TypedTime::read(QStringLiteral("07"), QStringLiteral("05"), QStringLiteral("09"), QStringLiteral("am"), 2).time(),
                 QTime(7, 5, 9));
    }
};

QTEST_GUILESS_MAIN(TestTypedTime)
#include "tst_TypedTime.moc"
