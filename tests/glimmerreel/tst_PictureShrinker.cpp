// SPDX-License-Identifier: GPL-3.0-or-later
#include "glimmerreel/PictureShrinker.h"

#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <utility>

using glimmerreel::PictureShrinker;

namespace {

// The rows are fed top to bottom, one addRow per source row, and each scan line is read as QRgb
// values. Every caller therefore passes a 32-bit Format_RGB32 image.
QImage shrink(const QImage &picture, const QSize &to)
{
    PictureShrinker shrinker(picture.size(), to);
    for (int y = 0; y < picture.height(); ++y)
        shrinker.addRow(reinterpret_cast<const QRgb *>(picture.constScanLine(y)));
    return shrinker.result();
}

// The result is the largest per-channel difference, with alpha ignored. b is read at a's
// coordinates, so b must be at least as large as a.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class tst_PictureShrinker : public QObject
{
    Q_OBJECT
private slots:
    void averagesLikeASmoothScale_data();
    void averagesLikeASmoothScale();
    void halvingAveragesEachPairExactly();
    void sameSizeKeepsEveryPixel();
    void flatColourStaysExact();
    void whiteStaysWhiteAtAnyRatio_data();
    void whiteStaysWhiteAtAnyRatio();
};

void tst_PictureShrinker::averagesLikeASmoothScale_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    // The two sides shrink by different ratios: 2250/1920 is about 1.17, and 1500/1080 is about
    // 1.39.
    QTest::newRow("24 MP at three eighths onto full HD") << QSize(2250, 1500) << QSize(1920, 1080);
    QTest::newRow("odd sides") << QSize(751, 503) << QSize(640, 480);
    QTest::newRow("more than halved") << QSize(900, 700) << QSize(200, 150);
    QTest::newRow("only across") << QSize(500, 300) << QSize(333, 300);
    QTest::newRow("only down") << QSize(300, 500) << QSize(300, 333);
    // At 1x1 the single output pixel is an average over all 1200 source pixels.
    QTest::newRow("to one pixel") << QSize(40, 30) << QSize(1, 1);
}

void tst_PictureShrinker::averagesLikeASmoothScale()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    // Soft shapes over fine noise, as in a photograph.
    QImage picture(from, QImage::Format_RGB32);
    // The fixed seed makes the same picture on every run, so a failure can be repeated.
    QRandomGenerator random(3);
    for (int y = 0; y < from.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < from.width(); ++x)
            line[x] = qRgb((x * 255 / from.width()) ^ (random.generate() & 0x0f), (y * 255 / from.height()),
                           random.bounded(256));
    }
    const QImage shrunk = shrink(picture, to);
    QCOMPARE(shrunk.size(), to);
    QCOMPARE(shrunk.format(), QImage::Format_RGB32);
    // The shrinker may differ from Qt's smooth scale by at most 2 in any channel of any pixel.
    QVERIFY(largestDifference(shrunk, picture.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) <= 2);
}

void tst_PictureShrinker::halvingAveragesEachPairExactly()
{
    // Black and white columns and rows in turn: every pixel of the half is
    // two black and two white ones, so mid grey; a blue edge stays blue.
    QImage picture(8, 6, QImage::Format_RGB32);
    // (x + y) % 2 makes a checkerboard. Each 2x2 block holds two black and two white pixels,
    // averaging 127.5, which the test expects as 128.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    for (int y = 0; y < 6; ++y) {
        // Columns 6 and 7 are both blue, so they average into output column 3 with nothing else
        // mixed in.
        picture.setPixel(6, y, qRgb(0, 0, 255));
        picture.setPixel(7, y, qRgb(0, 0, 255));
    }
    const QImage half = shrink(picture, QSize(4, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            QCOMPARE(QColor(half.pixel(x, y)), QColor(128, 128, 128));
        QCOMPARE(QColor(half.pixel(3, y)), QColor(Qt::blue));
    }
}

void tst_PictureShrinker::sameSizeKeepsEveryPixel()
{
    QImage picture(37, 23, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, 0xff000000 | (random.generate() & 0xffffff));
    }
    // At equal size, the output must equal the input pixel for pixel.
    QCOMPARE(shrink(picture, picture.size()), picture);
}

void tst_PictureShrinker::flatColourStaysExact()
{
    // A clear sky must not come out a shade off, nor its edges differ.
    const QRgb sky = qRgb(87, 161, 233);
    // Two cases are tried: a mild shrink of about 1.2 times, and 1001x997 into 13x7, about 77 and
    // 142 source pixels per output pixel.
    for (const auto &[from, to] : {std::pair{QSize(2250, 1500), QSize(1920, 1080)},
                                   std::pair{QSize(1001, 997), QSize(13, 7)}}) {
        QImage picture(from, QImage::Format_RGB32);
        picture.fill(sky);
        QImage expected(to, QImage::Format_RGB32);
        expected.fill(sky);
        QCOMPARE(shrink(picture, to), expected);
    }
}

void tst_PictureShrinker::whiteStaysWhiteAtAnyRatio_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    // A tall strip in the setup dialog's preview came out black: the
    // rounded shares of 267 rows added up past one and 255 wrapped to 0.
    QTest::newRow("tall strip into a preview") << QSize(200, 40041) << QSize(200, 150);
    // 40041 columns into 150 gives about 266.9 source columns per output column, the same sum trap
    // as the rows above.
    QTest::newRow("wide strip into a preview") << QSize(40041, 20) << QSize(150, 20);
    QTest::newRow("both ways, 267 to one") << QSize(5340, 4005) << QSize(20, 15);
    // 3841/1920 and 2161/1080 are just over 2, so each output pixel takes a thin extra slice of a
    // third source row and column.
    QTest::newRow("just over a half") << QSize(3841, 2161) << QSize(1920, 1080);
    QTest::newRow("a thousand rows into one") << QSize(3, 1000) << QSize(3, 1);
    QTest::newRow("into one pixel") << QSize(997, 1009) << QSize(1, 1);
}

void tst_PictureShrinker::whiteStaysWhiteAtAnyRatio()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    // Channels at 255 and at 0 test both ends of the range, and 254, 1 and 128 test values that an
    // off-by-one would move.
    for (const QRgb colour : {qRgb(255, 255, 255), qRgb(255, 0, 255), qRgb(254, 1, 128)}) {
        QImage picture(from, QImage::Format_RGB32);
        picture.fill(colour);
        QImage expected(to, QImage::Format_RGB32);
        expected.fill(colour);
        const QImage shrunk = shrink(picture, to);
        // The whole image must match; the message reports only the top-left pixel to show which
        // way it went wrong.
        QVERIFY2(shrunk == expected, qPrintable(QStringLiteral("%1 came out %2 at the top left")
                                                    .arg(QColor(colour).name(), QColor(shrunk.pixel(0, 0)).name())));
    }
}

QTEST_GUILESS_MAIN(tst_PictureShrinker)
#include "tst_PictureShrinker.moc"
