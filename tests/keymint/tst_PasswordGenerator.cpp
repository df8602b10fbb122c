// SPDX-License-Identifier: GPL-3.0-or-later
#include "keymint/PasswordGenerator.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using keymint::PasswordGenerator;

namespace {

const QString kLetters = QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kDigits = QStringLiteral("123456789");

// Ten standard deviations of a binomial count: a true generator strays that
// far about once in 10^23 runs, while a bias of a few percent shows at once.
double tenSigma(double n, double p)
{
    return 10 * std::sqrt(n * p * (1 - p));
}

} // namespace

class TestPasswordGenerator : public QObject
{
    Q_OBJECT
private slots:
    void staysInItsAlphabet_data();
    void staysInItsAlphabet();
    void mixedModeIsHalfLetters();
    void noCharacterRepeatsMoreThanChance();
    void setsTakenInTurnDoNotMix();
    void appendAddsExactlyTheCount();
    void drawsOnlyFromItsSource();
};

void TestPasswordGenerator::staysInItsAlphabet_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("alphabet");
    QTest::newRow("Letters Only") << int(PasswordGenerator::LettersOnly) << kLetters;
    QTest::newRow("Numbers Only") << int(PasswordGenerator::NumbersOnly) << kDigits;
}

// Every member drawn equally often: a modulo bias would favour the first few
// members of a set by several percent, which this sample size shows.
void TestPasswordGenerator::staysInItsAlphabet()
{
    QFETCH(int, set);
    QFETCH(QString, alphabet);
    const int n = 4000000;
    PasswordGenerator generator;
    QString text;
    generator.append(text, n, PasswordGenerator::CharSet(set));
    QCOMPARE(text.size(), n);

    QHash<QChar, int> counts;
    for (QChar c : std::as_const(text))
        ++counts[c];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        QVERIFY2(alphabet.contains(it.key()), qPrintable(QStringLiteral("drew '%1'").arg(it.key())));
    const double p = 1.0 / alphabet.size();
    for (QChar c : alphabet) {
        const double off = std::abs(counts.value(c) - n * p);
        QVERIFY2(off < tenSigma(n, p), qPrintable(QStringLiteral("'%1' drawn %2 times").arg(c).arg(counts.value(c))));
    }
}

void TestPasswordGenerator::mixedModeIsHalfLetters()
{
    const int n = 1000000;
    PasswordGenerator generator;
    QString text;
    generator.append(text, n, PasswordGenerator::LettersAndNumbers);
    QCOMPARE(text.size(), n);

    QHash<QChar, int> counts;
    int letters = 0;
    for (QChar c : std::as_const(text)) {
        ++counts[c];
        if (kLetters.contains(c))
            ++letters;
        else
            QVERIFY2(kDigits.contains(c), qPrintable(QStringLiteral("drew '%1'").arg(c)));
    }
    QVERIFY2(std::abs(letters - n / 2.0) < tenSigma(n, 0.5), qPrintable(QString::number(letters)));
    // Each letter 1/50, each digit 1/18.
    for (QChar c : kLetters)
        QVERIFY(std::abs(counts.value(c) - n / 50.0) < tenSigma(n, 1.0 / 50));
    for (QChar c : kDigits)
        QVERIFY(std::abs(counts.value(c) - n / 18.0) < tenSigma(n, 1.0 / 18));
}

// Reseeding from a clock before each draw gives runs of the same character;
// independent draws repeat the previous character one time in 25.
void TestPasswordGenerator::noCharacterRepeatsMoreThanChance()
{
    const int n = 100000;
    PasswordGenerator generator;
    QString text;
    generator.append(text, n, PasswordGenerator::LettersOnly);
    int repeats = 0;
    for (int i = 1; i < n; ++i)
        repeats += text.at(i) == text.at(i - 1);
    QVERIFY2(std::abs(repeats - (n - 1) / 25.0) < tenSigma(n - 1, 1.0 / 25), qPrintable(QString::number(repeats)));

    QString first, second;
    generator.append(first, 32, PasswordGenerator::LettersAndNumbers);
    generator.append(second, 32, PasswordGenerator::LettersAndNumbers);
    QVERIFY(first != second);
}

// One generator asked for each set in turn (as the window does when the
// user changes the choice between presses): each draw keeps to its own set.
void TestPasswordGenerator::setsTakenInTurnDoNotMix()
{
    PasswordGenerator generator;
    int mixedLetters = 0;
    int mixedDigits = 0;
    for (int i = 0; i < 500; ++i) {
        const QChar letter = generator.draw(PasswordGenerator::LettersOnly);
        QVERIFY2(kLetters.contains(letter), qPrintable(QString(letter)));
        const QChar digit = generator.draw(PasswordGenerator::NumbersOnly);
        QVERIFY2(kDigits.contains(digit), qPrintable(QString(digit)));
        const QChar either = generator.draw(PasswordGenerator::LettersAndNumbers);
        QVERIFY2(kLetters.contains(either) || kDigits.contains(either), qPrintable(QString(either)));
        mixedLetters += kLetters.contains(either);
        mixedDigits += kDigits.contains(either);
    }
    QVERIFY(mixedLetters > 0 && mixedDigits > 0);
}

void TestPasswordGenerator::appendAddsExactlyTheCount()
{
    PasswordGenerator generator;
    QString text = QStringLiteral("kept");
    generator.append(text, 0, PasswordGenerator::LettersOnly);
    generator.append(text, -3, PasswordGenerator::LettersOnly);
    QCOMPARE(text, QStringLiteral("kept"));
    generator.append(text, 1, PasswordGenerator::NumbersOnly);
    QCOMPARE(text.size(), 5);
    QVERIFY(text.startsWith(QLatin1String("kept")));
    QVERIFY(kDigits.contains(text.back()));
}

// Nothing but the source decides the characters: no clock, no reseeding.
void TestPasswordGenerator::drawsOnlyFromItsSource()
{
    QRandomGenerator a(2026), b(2026);
    PasswordGenerator first(&a), second(&b);
    QString one, two;
    first.append(one, 5000, PasswordGenerator::LettersAndNumbers);
    second.append(two, 5000, PasswordGenerator::LettersAndNumbers);
    QCOMPARE(one, two);
}

QTEST_APPLESS_MAIN(TestPasswordGenerator)
#include "tst_PasswordGenerator.moc"
