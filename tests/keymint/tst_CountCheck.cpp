// SPDX-License-Identifier: GPL-3.0-or-later
#include "keymint/CountCheck.h"

#include <QtTest>

using keymint::CountCheck;

// Runs CountCheck::check over a table of texts, comparing its verdict and the value it writes, and
// checks the message for each refusal.
class TestCountCheck : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void refusalsExplainThemselves();
};

void TestCountCheck::check_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("verdict");
    // Every refusal must leave the output at -1, the value check() starts from.
    QTest::addColumn<int>("value");

    QTest::newRow("one") << "1" << int(CountCheck::Valid) << 1;
    QTest::newRow("twelve") << "12" << int(CountCheck::Valid) << 12;
    QTest::newRow("blanks around") << " 12 " << int(CountCheck::Valid) << 12;
    QTest::newRow("plus sign") << "+8" << int(CountCheck::Valid) << 8;
    QTest::newRow("leading zeros") << "007" << int(CountCheck::Valid) << 7;
    QTest::newRow("at the limit") << "1000000" << int(CountCheck::Valid) << 1000000;
    QTest::newRow("empty") << "" << int(CountCheck::Empty) << -1;
    // Only a truly empty string is Empty; blanks alone count as not a whole number.
    QTest::newRow("blank only") << "   " << int(CountCheck::NotWholeNumber) << -1;
    QTest::newRow("word") << "ten" << int(CountCheck::NotWholeNumber) << -1;
    QTest::newRow("trailing letter") << "12a" << int(CountCheck::NotWholeNumber) << -1;
    QTest::newRow("fraction") << "1.5" << int(CountCheck::NotWholeNumber) << -1;
    QTest::newRow("thousands separator") << "1,000" << int(CountCheck::NotWholeNumber) << -1;
    QTest::newRow("exponent") << "1e3" << int(CountCheck::NotWholeNumber) << -1;
    QTest::newRow("hex") << "0x10" << int(CountCheck::NotWholeNumber) << -1;
    QTest::newRow("inner blank") << "1 2" << int(CountCheck::NotWholeNumber) << -1;
    // Non-ASCII digits are refused, so only ASCII digits count.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << int(CountCheck::NotWholeNumber) << -1;
    QTest::newRow("zero") << "0" << int(CountCheck::BelowOne) << -1;
    QTest::newRow("zeros") << "000" << int(CountCheck::BelowOne) << -1;
    // A minus sign parses, so "-0" and "-5" fail the lower bound rather than the number check.
    QTest::newRow("minus zero") << "-0" << int(CountCheck::BelowOne) << -1;
    QTest::newRow("negative") << "-5" << int(CountCheck::BelowOne) << -1;
    QTest::newRow("one past the limit") << "1000001" << int(CountCheck::AboveLimit) << -1;
    // 4294967297 is two to the 32nd plus one, which would wrap to 1 in 32 bits; it must be
    // reported as above the limit instead.
    QTest::newRow("beyond 32 bits") << "4294967297" << int(CountCheck::AboveLimit) << -1;
    QTest::newRow("twenty digits") << "99999999999999999999" << int(CountCheck::AboveLimit) << -1;
    // Leading zeros do not count against the limit: these ten characters still give 1000000.
    QTest::newRow("leading zeros, at limit") << "0001000000" << int(CountCheck::Valid) << 1000000;
}

void TestCountCheck::check()
{
    QFETCH(QString, text);
    QFETCH(int, verdict);
    QFETCH(int, value);
    // Starts at -1 so a refusal that leaves it untouched matches the table's -1.
    int got = -1;
    QCOMPARE(int(CountCheck::check(text, &got)), verdict);
    QCOMPARE(got, value);
}

void TestCountCheck::refusalsExplainThemselves()
{
    QVERIFY(CountCheck::message(CountCheck::NotWholeNumber).contains(QLatin1String("whole number")));
    QVERIFY(CountCheck::message(CountCheck::BelowOne).contains(QLatin1String("at least 1")));
    QVERIFY(CountCheck::message(CountCheck::AboveLimit).contains(QLatin1String("1,000,000")));
    // A valid verdict has no message.
    QVERIFY(CountCheck::message(CountCheck::Valid).isEmpty());
}

QTEST_APPLESS_MAIN(TestCountCheck)
#include "tst_CountCheck.moc"
