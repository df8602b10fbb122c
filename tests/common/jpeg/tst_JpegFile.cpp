// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/jpeg/JpegFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using kh::JpegFile;

// Tests for JpegFile, run on JPEGs written into a temporary directory at start-up and on prepared
// files under two build-supplied directories. Each test opens its own JpegFile, and most read it
// only once, because a second read of the same object yields nothing. The checks cover the header
// sizes and the choice of scale in eighths, the pixels and rows a decode delivers, cancellation
// through an atomic flag read during the decode, the Exif orientation, and the limits that refuse
// oversized or endless-scan files within a time budget.
class tst_JpegFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void eighths_data();
    void eighths();
    void readsAtAnEighthInTheScreensFormat();
    void rowsComeAsTheWholePicture();
    void cancelledReadGivesNothing();
    void truncatedFileShowsWhatItHas();
    void notAJpeg_data();
    void notAJpeg();
    void orientationFromExif_data();
    void orientationFromExif();
    void sizesStillAnswerAfterARead();
    void craftedFiles_data();
    void craftedFiles();
    void cancelEndsADecodeOfManyScansAtOnce();
    void progressivePhotographStillDecodes();

private:
    // Writes a JPEG of the given size into the temporary directory and returns its path, or an
    // empty string if saving fails so that the caller's check catches it.
    QString makeJpeg(const QString &name, QSize size);

    QTemporaryDir m_dir;
    QString m_picture;
};

QString tst_JpegFile::makeJpeg(const QString &name, QSize size)
{
    // Red on the left, blue on the right.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The blue part spans the width minus half of it, so an odd width still ends in blue down to
    // its last column.
    QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    const QString path = m_dir.filePath(name);
    return image.save(path, "JPEG", 90) ? path : QString();
}

void tst_JpegFile::initTestCase()
{
    // The 1600 x 1200 photo is shared by most tests; at two eighths it decodes to 400 x 300, and
    // 50 and 350 lie well inside the red and blue halves.
    m_picture = makeJpeg(QStringLiteral("photo.jpg"), QSize(1600, 1200));
    QVERIFY(!m_picture.isEmpty());
}

void tst_JpegFile::eighths_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("eighths");
    QTest::addColumn<QSize>("decoded");
    // The expected scale is the fewest eighths whose decoded size reaches the area on both sides:
    // 6000 x 4000 at 3/8 is 2250 x 1500, but at 2/8 it is 1500 x 1000, whose height falls short of
    // 1080.
    QTest::newRow("24 MP on full HD: three eighths") << QSize(6000, 4000) << QSize(1920, 1080) << 3 << QSize(2250, 1500);
    // Sides are scaled up, not truncated: 3001 * 3 / 8 = 1125.375 gives 1126 and 2001 * 3 / 8 =
    // 750.375 gives 751, which exactly meets the height of 751.
    QTest::newRow("odd sides round up") << QSize(3001, 2001) << QSize(1024, 751) << 3 << QSize(1126, 751);
    QTest::newRow("exactly a half") << QSize(3840, 2160) << QSize(1920, 1080) << 4 << QSize(1920, 1080);
    QTest::newRow("smaller than the area: full") << QSize(320, 200) << QSize(1920, 1080) << 8 << QSize(320, 200);
    // At 1/8 the picture would be 125 x 500, tall enough in width but not in height, so two
    // eighths (250 x 1000) are needed.
    QTest::newRow("tall, the height decides") << QSize(1000, 4000) << QSize(100, 1000) << 2 << QSize(250, 1000);
}

void tst_JpegFile::eighths()
{
    QFETCH(QSize, full);
    QFETCH(QSize, area);
    QFETCH(int, eighths);
    QFETCH(QSize, decoded);
    // Blank pictures of the size: the header is all that counts here.
    QImage blank(full, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    // Every row overwrites the same file; each JpegFile is opened after its own save, so no row
    // sees another's picture.
    const QString path = m_dir.filePath(QStringLiteral("blank.jpg"));
    QVERIFY(blank.save(path, "JPEG", 50));
    JpegFile jpeg(path);
    QVERIFY(jpeg.isReadable());
    QCOMPARE(jpeg.size(), full);
    QCOMPARE(jpeg.eighthsToCover(area), eighths);
    QCOMPARE(jpeg.decodedSize(eighths), decoded);
}

void tst_JpegFile::readsAtAnEighthInTheScreensFormat()
{
    JpegFile jpeg(m_picture);
    const QImage picture = jpeg.read(2);
    QCOMPARE(picture.size(), QSize(400, 300));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    const QColor left(picture.pixel(50, 150)), right(picture.pixel(350, 150));
    QVERIFY2(left.red() > 230 && left.blue() < 30, qPrintable(left.name()));
    QVERIFY2(right.blue() > 230 && right.red() < 30, qPrintable(right.name()));
    QCOMPARE(qAlpha(picture.pixel(50, 150)), 255);
    // One decode a file: a second read gives nothing.
    QVERIFY(jpeg.read(2).isNull());
}

void tst_JpegFile::rowsComeAsTheWholePicture()
{
    // The picture decoded whole, at three eighths, is the reference that the row-by-row decode of
    // a fresh JpegFile must equal, byte for byte.
    const QImage whole = JpegFile(m_picture).read(3);
    QImage rows(whole.size(), QImage::Format_RGB32);
    int y = 0;
    JpegFile jpeg(m_picture);
    QVERIFY(jpeg.readRows(3, [&](const QRgb *row) {
        // Each callback delivers the next row from the top; bytesPerLine of an RGB32 image is the
        // width times four bytes, one QRgb per pixel.
        memcpy(rows.scanLine(y++), row, size_t(rows.bytesPerLine()));
    }));
    QCOMPARE(y, whole.height());
    QCOMPARE(rows, whole);
}

void tst_JpegFile::cancelledReadGivesNothing()
{
    // The flag is set before either call starts, so both must give up without a picture and
    // without calling back even once.
    std::atomic<bool> cancel{true};
    QVERIFY(JpegFile(m_picture).read(8, &cancel).isNull());
    int rows = 0;
    QVERIFY(!JpegFile(m_picture).readRows(8, [&](const QRgb *) { ++rows; }, &cancel));
    QCOMPARE(rows, 0);
}

void tst_JpegFile::truncatedFileShowsWhatItHas()
{
    QFile full(m_picture);
    QVERIFY(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    const QString path = m_dir.filePath(QStringLiteral("cut.jpg"));
    QFile cut(path);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Only the first half of the bytes is kept, so the bottom of the picture is missing from the
    // data.
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    const QImage picture = JpegFile(path).read(8);
    // The size still comes from the header, and the top rows that were present decode as red at
    // the left.
    QCOMPARE(picture.size(), QSize(1600, 1200));
    QVERIFY(QColor(picture.pixel(10, 10)).red() > 230);
}

void tst_JpegFile::notAJpeg_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all\n");
    QImage png(20, 20, QImage::Format_RGB32);
    png.fill(Qt::green);
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    QTest::newRow("PNG") << pngBytes;
    // Only the start-of-image marker and the first byte of a next marker: too short for a header.
    QTest::newRow("a JPEG's start only") << QByteArray("\xff\xd8\xff", 3);
}

void tst_JpegFile::notAJpeg()
{
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(QStringLiteral("other"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    JpegFile jpeg(path);
    QVERIFY(!jpeg.isReadable());
    QVERIFY(jpeg.read(8).isNull());
    // A path with no file behind it is not readable either.
    QVERIFY(!JpegFile(m_dir.filePath(QStringLiteral("missing.jpg"))).isReadable());
}

void tst_JpegFile::orientationFromExif_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("stored");
    // Photographs with their Exif segment, as a camera writes them.
    const QString photos = QStringLiteral(KH_ORIENTED_PHOTOS "/");
    for (int value = 1; value <= 8; ++value) {
        QTest::addRow("%d", value) << photos + QStringLiteral("o%1.jpg").arg(value) << value
                                   << (value >= 5 ? QSize(48, 64) : QSize(64, 48));
    }
    QTest::newRow("no Exif") << m_picture << 1 << QSize(1600, 1200);

    QFile six(photos + QStringLiteral("o6.jpg"));
    // Without o6.jpg only the rows above are added, and those for the missing photos fail on
    // isReadable.
    if (!six.open(QIODevice::ReadOnly))
        return;
    const QByteArray photo = six.readAll();
    const qsizetype app1 = photo.indexOf(QByteArray("\xff\xe1", 2));
    const auto variant = [&](const QString &name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        return path;
    };
    // An XMP segment before the Exif one is passed over.
    const QByteArray xmp("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42);
    QByteArray withXmp = photo;
    // The inserted segment's length counts its own two bytes: the high byte is zero and the low
    // byte is 42 + 2 = 44.
    withXmp.insert(2, QByteArray("\xff\xe1\x00", 3) + char(xmp.size() + 2) + xmp);
    QTest::newRow("after XMP") << variant(QStringLiteral("xmp.jpg"), withXmp) << 6 << QSize(48, 64);
    // A segment whose length ends it before the tag's value (the last
    // thing in it but the empty link to a next directory): the value is
    // not read from the bytes of what follows.
    QByteArray cut = photo;
    // The big-endian length after the APP1 marker is lowered by 8, and the same 8 bytes are
    // removed at the segment's new end, so the next marker still starts where the shortened length
    // says.
    const int length = (uchar(photo[app1 + 2]) << 8 | uchar(photo[app1 + 3])) - 8;
    cut[app1 + 2] = char(length >> 8);
    cut[app1 + 3] = char(length & 0xff);
    cut.remove(app1 + 2 + length, 8);
    QTest::newRow("segment cut short") << variant(QStringLiteral("cut-exif.jpg"), cut) << 1 << QSize(48, 64);
}

void tst_JpegFile::orientationFromExif()
{
    QFETCH(QString, path);
    QFETCH(int, orientation);
    QFETCH(QSize, stored);
    JpegFile jpeg(path);
    QVERIFY(jpeg.isReadable());
    QCOMPARE(jpeg.orientation(), orientation);
    // Sizes and pixels stay as stored: turning is the caller's.
    QCOMPARE(jpeg.size(), stored);
    // Even a full-size read keeps the stored sides: the orientation only reports, it does not
    // turn.
    QCOMPARE(jpeg.read(8).size(), stored);
}

void tst_JpegFile::sizesStillAnswerAfterARead()
{
    // The library's state after a decode answers no questions: the sizes
    // come from the header, before, after a read and after a failed one.
    JpegFile jpeg(m_picture);
    // Three eighths of 1600 x 1200 is 600 x 450; asking again after the read must give the same
    // numbers.
    QCOMPARE(jpeg.decodedSize(3), QSize(600, 450));
    QVERIFY(!jpeg.read(3).isNull());
    QCOMPARE(jpeg.decodedSize(3), QSize(600, 450));
    QCOMPARE(jpeg.decodedSize(8), QSize(1600, 1200));
    // 800 x 600 is exactly four eighths of the photo, so four is the least that covers it.
    QCOMPARE(jpeg.eighthsToCover(QSize(800, 600)), 4);
    QCOMPARE(jpeg.size(), QSize(1600, 1200));

    std::atomic<bool> cancel{true};
    JpegFile cancelled(m_picture);
    QVERIFY(!cancelled.readRows(2, [](const QRgb *) {}, &cancel));
    QCOMPARE(cancelled.decodedSize(2), QSize(400, 300));
    // 200 x 150 is one eighth of 1600 x 1200, asked after a read the flag stopped before any row.
    QCOMPARE(cancelled.eighthsToCover(QSize(200, 150)), 1);
}

static QString crafted(const char *name)
{
    // KH_CRAFTED_JPEGS comes from the build and names the directory of prepared files.
    return QStringLiteral(KH_CRAFTED_JPEGS "/") + QLatin1String(name);
}

void tst_JpegFile::craftedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("claimed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("decodes");
    // 288 MB of coefficients for 137 bytes: refused before anything is allocated.
    QTest::newRow("progressive grey 12000 x 12000") << crafted("claims-12000x12000.jpg") << QSize(12000, 12000) << true << false;
    // 3.6 gigapixels, 21 GB: refused by its size alone.
    QTest::newRow("progressive colour 60000 x 60000") << crafted("claims-60000x60000.jpg") << QSize(60000, 60000) << true << false;
    // Within both limits, but stopped at the 101st of its 3000 scans.
    QTest::newRow("one scan 3000 times") << crafted("scan-3000-times.jpg") << QSize(6000, 6000) << false << false;
    // The largest camera's pictures, baseline: a few rows at a time.
    QTest::newRow("baseline 14204 x 10652") << crafted("baseline-14204x10652.jpg") << QSize(14204, 10652) << false << true;
}

void tst_JpegFile::craftedFiles()
{
    QFETCH(QString, path);
    QFETCH(QSize, claimed);
    QFETCH(bool, refused);
    QFETCH(bool, decodes);
    QVERIFY(QFile::exists(path));
    QElapsedTimer clock;
    clock.start();
    JpegFile jpeg(path);
    QCOMPARE(jpeg.isRefused(), refused);
    // A refused file is never readable, and a file that is not refused here is readable.
    QCOMPARE(jpeg.isReadable(), !refused);
    if (!refused)
        QCOMPARE(jpeg.size(), claimed);
    const int eighths = jpeg.eighthsToCover(QSize(1920, 1080));
    int rows = 0;
    const bool whole = jpeg.readRows(eighths, [&rows](const QRgb *) { ++rows; });
    QCOMPARE(whole, decodes);
    // A finished decode calls back once for each decoded row; a refused or stopped one is expected
    // to deliver none.
    QCOMPARE(rows, decodes ? jpeg.decodedSize(eighths).height() : 0);
    // Before the limits the scans alone took 17 s, the 60000 square 116 s.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
}

void tst_JpegFile::cancelEndsADecodeOfManyScansAtOnce()
{
    // 33 KB lie in one buffer: the file is never read again while its
    // scans are taken in, so the flag must be seen between them.
    JpegFile jpeg(crafted("scan-3000-times.jpg"));
    QVERIFY(jpeg.isReadable());
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    bool whole = true;
    std::thread decode([&] {
        whole = jpeg.readRows(1, [](const QRgb *) {}, &cancel);
        done = true;
    });
    // Sleeping 50 ms lets the decode reach its scans; checking done right after shows that it had
    // not ended on its own.
    QTest::qSleep(50); // well into its scans: a hundred of them take over half a second
    const bool endedEarly = done;
    QElapsedTimer clock;
    clock.start();
    cancel = true;
    // Once joined, the thread has finished writing whole, so reading it here cannot race.
    decode.join();
    const qint64 took = clock.elapsed();
    QVERIFY2(!endedEarly, "the decode ended before the flag was set");
    QVERIFY(!whole);
    // The decode must end within 100 ms of the flag being set, which shows that the flag is
    // checked between scans.
    QVERIFY2(took < 100, qPrintable(QStringLiteral("ended %1 ms after the flag").arg(took)));
}

void tst_JpegFile::progressivePhotographStillDecodes()
{
    // 24 megapixels, progressive 4:2:0: 72 MB of coefficients, well within.
    QImage image(QSize(6000, 4000), QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(3000, 0, 3000, 4000, Qt::blue);
    const QString path = m_dir.filePath(QStringLiteral("progressive.jpg"));
    QImageWriter writer(path, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(80);
    QVERIFY2(writer.write(image), qPrintable(writer.errorString()));
    JpegFile jpeg(path);
    QVERIFY(jpeg.isReadable());
    QVERIFY(!jpeg.isRefused());
    // 6000 x 4000 at three eighths is 2250 x 1500, the least that covers 1920 x 1080; x = 100 and
    // x = 2150 lie on either side of the middle at 1125.
    const QImage picture = jpeg.read(jpeg.eighthsToCover(QSize(1920, 1080)));
    QCOMPARE(picture.size(), QSize(2250, 1500));
    const QColor left(picture.pixel(100, 750)), right(picture.pixel(2150, 750));
    QVERIFY2(left.red() > 230 && left.blue() < 30, qPrintable(left.name()));
    QVERIFY2(right.blue() > 230 && right.red() < 30, qPrintable(right.name()));
}

QTEST_GUILESS_MAIN(tst_JpegFile)
#include "tst_JpegFile.moc"
