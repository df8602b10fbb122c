// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/jpeg/ExifOrientation.h"

#include <QtEndian>
#include <QtTest>

using kh::exifOrientation;

namespace {

// An APP1 payload as a camera writes it: the Exif header, a TIFF header in
// the byte order asked for, and IFD0 with a Make entry before the tags given
// (tag, type, value), each value left-justified in its field.
struct Entry
{
    quint16 tag;
    quint16 type;
    quint32 value;
};

QByteArray exif(bool bigEndian, const QList<Entry> &entries)
{
    QByteArray tiff;
    const auto u16 = [&](quint16 v) {
        char b[2];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        tiff.append(b, 2);
    };
    const auto u32 = [&](quint32 v) {
        char b[4];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        tiff.append(b, 4);
    };
    tiff.append(bigEndian ? "MM" : "II");
    u16(42);
    u32(8);
    QList<Entry> all{{0x010f, 2, 0x4b480000}}; // "KH\0" fits the field itself
    all += entries;
    u16(quint16(all.size()));
    for (const Entry &e : all) {
        u16(e.tag);
        u16(e.type);
        u32(1);
        if (e.type == 3) {
            u16(quint16(e.value));
            u16(0);
        } else {
            u32(e.value);
        }
    }
    u32(0); // no IFD1
    return QByteArray("Exif\0\0", 6) + tiff;
}

int orientationOf(const QByteArray &payload)
{
    return exifOrientation(reinterpret_cast<const unsigned char *>(payload.constData()), size_t(payload.size()));
}

} // namespace

class tst_ExifOrientation : public QObject
{
    Q_OBJECT
private slots:
    void readsTheTag_data();
    void readsTheTag();
    void cutShortAtAnyByteReadsAsUpright();
    void turnsAsTheTagSays_data();
    void turnsAsTheTagSays();
};

void tst_ExifOrientation::readsTheTag_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("orientation");
    for (int value = 1; value <= 8; ++value) {
        for (bool big : {false, true}) {
            QTest::addRow("%d, %s", value, big ? "Motorola" : "Intel")
                << exif(big, {{0x0112, 3, quint32(value)}}) << value;
        }
    }
    QTest::newRow("after other tags") << exif(true, {{0x011a, 5, 0x100}, {0x0112, 3, 6}}) << 6;
    QTest::newRow("no orientation tag") << exif(false, {{0x011a, 5, 0x100}}) << 1;
    QTest::newRow("value 0") << exif(false, {{0x0112, 3, 0}}) << 1;
    QTest::newRow("value 9") << exif(true, {{0x0112, 3, 9}}) << 1;
    QTest::newRow("not a short") << exif(false, {{0x0112, 4, 6}}) << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("XMP, not Exif") << QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42) << 1;
    QByteArray noOrder = exif(false, {{0x0112, 3, 6}});
    noOrder[6] = 'X';
    QTest::newRow("unknown byte order") << noOrder << 1;
    QByteArray notTiff = exif(false, {{0x0112, 3, 6}});
    notTiff[8] = 43;
    QTest::newRow("not 42") << notTiff << 1;
    QByteArray farIfd = exif(true, {{0x0112, 3, 6}});
    farIfd.replace(10, 4, QByteArray("\xff\xff\xff\xf0", 4));
    QTest::newRow("IFD beyond the end") << farIfd << 1;
    QByteArray manyEntries = exif(false, {{0x011a, 5, 0x100}});
    manyEntries[14] = char(0xff);
    manyEntries[15] = char(0xff);
    QTest::newRow("more entries than bytes") << manyEntries << 1;
    QTest::newRow("garbage after the header") << QByteArray("Exif\0\0MM\0*\xde\xad\xbe\xef\x01\x02\x03", 17) << 1;
}

void tst_ExifOrientation::readsTheTag()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, orientation);
    QCOMPARE(orientationOf(payload), orientation);
}

void tst_ExifOrientation::cutShortAtAnyByteReadsAsUpright()
{
    // The tag's value is the last thing read: any shorter copy lacks it.
    for (bool big : {false, true}) {
        const QByteArray whole = exif(big, {{0x011a, 5, 0x100}, {0x0112, 3, 8}});
        QCOMPARE(orientationOf(whole), 8);
        const qsizetype valueEnd = whole.size() - 4 - 2;
        for (qsizetype length = 0; length < valueEnd; ++length) {
            // Each cut copy on the heap of its own size, so a read past the
            // end is seen by the sanitizers.
            const std::unique_ptr<unsigned char[]> cut(new unsigned char[size_t(qMax<qsizetype>(length, 1))]);
            memcpy(cut.get(), whole.constData(), size_t(length));
            QVERIFY2(exifOrientation(cut.get(), size_t(length)) == 1, qPrintable(QString::number(length)));
        }
    }
}

void tst_ExifOrientation::turnsAsTheTagSays_data()
{
    // Where the stored picture's first row and first column are meant to be
    // seen, as the Exif standard words each value.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("firstColumn");
    QTest::newRow("1") << 1 << "top" << "left";
    QTest::newRow("2") << 2 << "top" << "right";
    QTest::newRow("3") << 3 << "bottom" << "right";
    QTest::newRow("4") << 4 << "bottom" << "left";
    QTest::newRow("5") << 5 << "left" << "top";
    QTest::newRow("6") << 6 << "right" << "top";
    QTest::newRow("7") << 7 << "right" << "bottom";
    QTest::newRow("8") << 8 << "left" << "bottom";
    QTest::newRow("unknown: as stored") << 0 << "top" << "left";
}

void tst_ExifOrientation::turnsAsTheTagSays()
{
    QFETCH(int, orientation);
    QFETCH(QString, firstRow);
    QFETCH(QString, firstColumn);
    // 3 x 2, every pixel its own value: red = column, green = row.
    QImage stored(3, 2, QImage::Format_RGB32);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            stored.setPixel(c, r, qRgb(c, r, 0));
    const QImage seen = kh::orientPicture(stored, orientation);
    const bool swapped = kh::swapsSides(orientation);
    QCOMPARE(seen.size(), swapped ? QSize(2, 3) : QSize(3, 2));
    QCOMPARE(seen.format(), QImage::Format_RGB32);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Row r lies at distance r from the side the first row is on;
            // column c at distance c from the first column's side.
            const auto along = [&](const QString &side, int distance, int width, int height) {
                return side == "left" ? distance : side == "right" ? width - 1 - distance
                     : side == "top" ? distance : height - 1 - distance;
            };
            const int w = seen.width(), h = seen.height();
            const bool rowAcross = firstRow == "left" || firstRow == "right";
            const int x = rowAcross ? along(firstRow, r, w, h) : along(firstColumn, c, w, h);
            const int y = rowAcross ? along(firstColumn, c, w, h) : along(firstRow, r, w, h);
            QCOMPARE(seen.pixel(x, y), qRgb(c, r, 0));
        }
    }
}

QTEST_GUILESS_MAIN(tst_ExifOrientation)
#include "tst_ExifOrientation.moc"
