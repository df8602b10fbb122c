// SPDX-License-Identifier: GPL-3.0-or-later
#include "glimmerreel/PictureAhead.h"
#include "glimmerreel/PictureList.h"
#include "glimmerreel/PictureLoader.h"

#include <QColor>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

// Photographs stored on their side, upside down or mirrored, each with the
// Exif orientation that turns it back (oriented/make-photos.py): seen the
// right way up, each has a red band along the top, a blue block at the left
// below it and white elsewhere.
static QString photo(const QString &name)
{
    return QStringLiteral(KH_ORIENTED_PHOTOS "/") + name;
}

// What a viewer sees of `picture`, by where the marks must lie; empty when
// it is the right way up.
static QString wrongWayUp(const QImage &picture)
{
    if (picture.isNull())
        return QStringLiteral("no picture");
    const int w = picture.width(), h = picture.height();
    const auto at = [&](double x, double y) { return QColor(picture.pixel(int(x * w), int(y * h))); };
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    const auto white = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    QStringList wrong;
    if (!red(at(0.5, 0.1)) || !red(at(0.1, 0.1)) || !red(at(0.9, 0.1)))
        wrong << QStringLiteral("no red band along the top");
    if (!blue(at(0.1, 0.7)))
        wrong << QStringLiteral("no blue block at the left");
    if (!white(at(0.9, 0.7)) || !white(at(0.5, 0.9)))
        wrong << QStringLiteral("right or bottom not white");
    return wrong.join(QStringLiteral(", "));
}

class tst_PictureOrientation : public QObject
{
    Q_OBJECT
private slots:
    void photoIsShownTheRightWayUp_data();
    void photoIsShownTheRightWayUp();
    void turnedPhotoIsDecodedAsFinelyAsAnUprightOne_data();
    void turnedPhotoIsDecodedAsFinelyAsAnUprightOne();
    void workerHandsTheTurnedPictureToEveryScreen();
};

void tst_PictureOrientation::photoIsShownTheRightWayUp_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("screen");
    // Decoded by libjpeg-turbo here, and, for CMYK, by Qt's reader.
    const QList<QPair<const char *, QSize>> screens{
        {"as large", QSize(64, 48)},
        {"enlarged", QSize(640, 400)},
        {"shrunk while decoding", QSize(30, 20)},
        {"decoded at a quarter", QSize(16, 12)},
        {"portrait screen", QSize(48, 64)},
    };
    for (const char *kind : {"", "-cmyk"}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const QString file = QStringLiteral("o%1%2.jpg").arg(orientation).arg(QLatin1String(kind));
            for (const auto &[name, size] : screens)
                QTest::addRow("%s, %s", qPrintable(file), name) << file << size;
        }
    }
}

void tst_PictureOrientation::photoIsShownTheRightWayUp()
{
    QFETCH(QString, file);
    QFETCH(QSize, screen);
    const QImage picture = glimmerreel::loadScaledPicture(photo(file), screen);
    QCOMPARE(picture.size(), screen);
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    const QString wrong = wrongWayUp(picture);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_PictureOrientation::turnedPhotoIsDecodedAsFinelyAsAnUprightOne_data()
{
    QTest::addColumn<QString>("turned");
    QTest::addColumn<QString>("upright");
    QTest::addColumn<QSize>("screen");
    for (const char *kind : {"", "-cmyk"}) {
        const QString upright = QStringLiteral("quarters-o1%1.jpg").arg(QLatin1String(kind));
        for (int orientation : {5, 6, 7, 8}) {
            const QString turned = QStringLiteral("quarters-o%1%2.jpg").arg(orientation).arg(QLatin1String(kind));
            QTest::addRow("%s, shrunk", qPrintable(turned)) << turned << upright << QSize(50, 30);
            QTest::addRow("%s, a quarter", qPrintable(turned)) << turned << upright << QSize(25, 19);
            QTest::addRow("%s, enlarged", qPrintable(turned)) << turned << upright << QSize(300, 200);
        }
    }
}

void tst_PictureOrientation::turnedPhotoIsDecodedAsFinelyAsAnUprightOne()
{
    // Sharp edges, seen upright: had the scale been chosen for the picture
    // before its turn, a photo stored on its side would be squeezed one way
    // and stretched back the other, and its edges smeared. Decoded with its
    // sides swapped it matches the upright photo's own decode.
    QFETCH(QString, turned);
    QFETCH(QString, upright);
    QFETCH(QSize, screen);
    const QImage expected = glimmerreel::loadScaledPicture(photo(upright), screen);
    const QImage got = glimmerreel::loadScaledPicture(photo(turned), screen);
    QCOMPARE(expected.size(), screen);
    QCOMPARE(got.size(), screen);
    int worst = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            worst = qMax(worst, qAbs(qGray(got.pixel(x, y)) - qGray(expected.pixel(x, y))));
    QVERIFY2(worst <= 12, qPrintable(QStringLiteral("off by %1").arg(worst)));
}

void tst_PictureOrientation::workerHandsTheTurnedPictureToEveryScreen()
{
    // The show's own road: the worker decodes, turns and fits, for a
    // landscape screen and a portrait one.
    QTemporaryDir dir;
    for (const char *name : {"o3.jpg", "o6.jpg", "o7.jpg"})
        QVERIFY(QFile::copy(photo(QLatin1String(name)), dir.filePath(QLatin1String(name))));
    glimmerreel::PictureList list;
    list.setPath(dir.path());
    glimmerreel::PictureAhead ahead;
    QSignalSpy ready(&ahead, &glimmerreel::PictureAhead::ready);
    for (int shown = 0; shown < 3; ++shown) {
        const QString name = list.selectedName();
        QVERIFY(ahead.request(list, {QSize(320, 200), QSize(100, 160)}));
        QVERIFY(ready.wait(5000));
        const QList<QVariant> result = ready.takeFirst();
        const auto pictures = result.at(0).value<QList<QImage>>();
        list.setListIndex(result.at(1).toInt());
        QCOMPARE(pictures.size(), 2);
        QCOMPARE(pictures.at(0).size(), QSize(320, 200));
        QCOMPARE(pictures.at(1).size(), QSize(100, 160));
        for (const QImage &picture : pictures) {
            const QString wrong = wrongWayUp(picture);
            QVERIFY2(wrong.isEmpty(), qPrintable(name + QStringLiteral(": ") + wrong));
        }
    }
    QCOMPARE(list.listIndex(), 0);
}

QTEST_MAIN(tst_PictureOrientation)
#include "tst_PictureOrientation.moc"
