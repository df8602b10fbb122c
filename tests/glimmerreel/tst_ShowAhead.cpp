// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFolder.h"

#include "glimmerreel/PictureAhead.h"
#include "glimmerreel/PictureLoader.h"
#include "glimmerreel/SaverSettings.h"
#include "glimmerreel/SlideShow.h"

#include "common/core/SettingsStore.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <vector>

using glimmerreel::SlideShow;

// Once armed, the next allocation through operator new on a thread other
// than the tests' own throws std::bad_alloc, as a real shortage would.
static std::atomic<bool> s_failNextElsewhere{false};
static std::thread::id s_testThread;

// The relaxed load is a cheap first check on every allocation; the exchange then lets exactly one
// other thread take the failure and disarm it, so a second thread racing past the load allocates
// normally.
void *operator new(std::size_t size)
{
    if (s_failNextElsewhere.load(std::memory_order_relaxed) && std::this_thread::get_id() != s_testThread
        && s_failNextElsewhere.exchange(false))
        throw std::bad_alloc();
    // A request for zero bytes becomes one byte, so the result is still a distinct non-null
    // pointer as operator new must return.
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
// Both deletes pair with the malloc above; the sized form ignores the size it is given.
void operator delete(void *memory) noexcept
{
    std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

// A photograph-sized JPEG that is as costly to decode as a real one.
static bool makePhoto(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The fixed seed gives the same noise on every run. XOR with 0x0f0f0f changes only the low
    // four bits of each colour channel, so a red of 255 stays between 240 and 255 and the colour
    // checks still hold. The noise keeps the JPEG from being cheap to compress and decode, and the
    // alpha byte is left alone.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] ^= random.generate() & 0x0f0f0f;
    }
    return image.save(path, "JPEG", 90);
}

// Tests drive the picture functions or a SlideShow, with settings and pictures kept in temporary
// folders.
class tst_ShowAhead : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void coverSize_data();
    void coverSize();
    void jpegDecodeSize_data();
    void jpegDecodeSize();
    void largeJpegArrivesAtTheScreenSize();
    void oddSizedJpegArrivesAtTheScreenSize();
    void transparentPartsArriveBlack();
    void pictureStillDecodingIsShownAtTheNextTick();
    void eventLoopStaysResponsiveWhileALargePictureDecodes();
    void endingDoesNotWaitForADecode();
    void pictureWhoseDecodeThrowsIsPassedOver();
    void craftedPicturesArePassedOver();
    void oversizedPicturesOfOtherFormatsArePassedOver_data();
    void oversizedPicturesOfOtherFormatsArePassedOver();
    void endingStopsADecodeOfManyScans();
    void hostedCaptionsBySize_data();
    void hostedCaptionsBySize();
    void hostedShowLeavesTheCursorAlone();

private:
    // Finds the show's picture timer by its object name, or returns null if no child has that
    // name; tests emit its timeout by hand to take a tick without waiting out the interval.
    QTimer *timer1(SlideShow *form) const { return form->findChild<QTimer *>(QStringLiteral("pictureTimer")); }

    // Made anew in init, so each test starts from an empty settings folder.
    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<PictureFolder> m_pictures;
    // m_photos and m_photo last for the whole run, because the 6000 by 4000 photo is made only
    // once, in initTestCase.
    QTemporaryDir m_photos;
    QString m_photo;
};

void tst_ShowAhead::initTestCase()
{
    // Recorded before anything arms s_failNextElsewhere, so the operator new above can tell the
    // tests' allocations from those of other threads.
    s_testThread = std::this_thread::get_id();
    // 24 megapixels, as a current camera takes them.
    m_photo = m_photos.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(makePhoto(m_photo, QSize(6000, 4000), Qt::red));
}

void tst_ShowAhead::init()
{
    m_settings = std::make_unique<QTemporaryDir>();
    // Points the settings store at this test's own folder; cleanup points it back to an empty
    // path.
    kh::SettingsStore::setFolder(m_settings->path());
    m_pictures = std::make_unique<PictureFolder>();
}

void tst_ShowAhead::cleanup()
{
    kh::SettingsStore::setFolder(QString());
    // Every test must end with no override cursor left, however its show ended.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_ShowAhead::coverSize_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("cover");
    // Each expected size is the smallest of the full size halved, quartered or cut to an eighth,
    // sides rounded down, that still covers both screen sides, else the full size. Here a quarter,
    // 1500 by 1000, falls short of 1080, so the half, 3000 by 2000, is expected.
    QTest::newRow("24 MP on full HD: half") << QSize(6000, 4000) << QSize(1920, 1080) << QSize(3000, 2000);
    // An eighth, 750 by 500, already covers 640 by 480.
    QTest::newRow("24 MP on a small screen: an eighth") << QSize(6000, 4000) << QSize(640, 480) << QSize(750, 500);
    QTest::newRow("odd sides round down") << QSize(6001, 4001) << QSize(1500, 1000) << QSize(1500, 1000);
    // 5999 / 4 rounds down to 1499, one short of 1500, so the half, 2999 by 2000, is expected.
    QTest::newRow("rounded down too small: larger scale") << QSize(5999, 4000) << QSize(1500, 1000) << QSize(2999, 2000);
    // The half would be 1500 by 1000, under 1920 by 1080, so only the full size covers.
    QTest::newRow("just too small at half: full") << QSize(3000, 2000) << QSize(1920, 1080) << QSize(3000, 2000);
    QTest::newRow("smaller than the screen: full") << QSize(320, 200) << QSize(1920, 1080) << QSize(320, 200);
    // An eighth is 250 by 1000 and a quarter 500 by 2000, both narrower than 1000; the half, 1000
    // by 4000, is the first to cover.
    QTest::newRow("tall picture, the height decides") << QSize(2000, 8000) << QSize(1000, 1000) << QSize(1000, 4000);
    // An invalid screen size expects the picture's full size back.
    QTest::newRow("no screen") << QSize(6000, 4000) << QSize() << QSize(6000, 4000);
}

void tst_ShowAhead::coverSize()
{
    QFETCH(QSize, full);
    QFETCH(QSize, screen);
    QFETCH(QSize, cover);
    QCOMPARE(glimmerreel::coverSize(full, screen), cover);
}

void tst_ShowAhead::jpegDecodeSize_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("decoded");
    // Here the steps are eighths: 2/8 gives 1500 by 1000, short of 1080, while 3/8 gives 2250 by
    // 1500.
    QTest::newRow("24 MP on full HD: three eighths") << QSize(6000, 4000) << QSize(1920, 1080) << QSize(2250, 1500);
    QTest::newRow("24 MP on a small screen: an eighth") << QSize(6000, 4000) << QSize(640, 480) << QSize(750, 500);
    // 4/8 of 3840 by 2160 is 1920 by 1080, equal to the screen, which counts as covering.
    QTest::newRow("exactly the screen at a half") << QSize(3840, 2160) << QSize(1920, 1080) << QSize(1920, 1080);
    // At 3/8, 6001 by 4001 would be 2250.375 by 1500.375; an invalid size is expected rather than
    // a rounded one.
    QTest::newRow("sides not whole at that scale") << QSize(6001, 4001) << QSize(1920, 1080) << QSize();
    // 7/8 of 2000 by 1200 is 1750 by 1050, still short of the screen, so the full size is
    // expected.
    QTest::newRow("no eighth covers: full") << QSize(2000, 1200) << QSize(1920, 1080) << QSize(2000, 1200);
    QTest::newRow("smaller than the screen: full") << QSize(320, 200) << QSize(1920, 1080) << QSize(320, 200);
    QTest::newRow("no screen") << QSize(6000, 4000) << QSize() << QSize(6000, 4000);
}

void tst_ShowAhead::jpegDecodeSize()
{
    QFETCH(QSize, full);
    QFETCH(QSize, screen);
    QFETCH(QSize, decoded);
    QCOMPARE(glimmerreel::jpegDecodeSize(full, screen), decoded);
}

void tst_ShowAhead::oddSizedJpegArrivesAtTheScreenSize()
{
    const QString odd = m_photos.filePath(QStringLiteral("odd.jpg"));
    QVERIFY(makePhoto(odd, QSize(3001, 2001), Qt::blue));
    // 3001 by 2001 is wider for its height than 1024 by 768, yet the result must be exactly the
    // screen size.
    const QImage picture = glimmerreel::loadScaledPicture(odd, QSize(1024, 768));
    QCOMPARE(picture.size(), QSize(1024, 768));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    // A blue bottom-right pixel shows the picture reaches that corner, with no black margin there.
    const QColor corner(picture.pixel(1023, 767));
    QVERIFY2(corner.blue() > 180 && corner.red() < 80, qPrintable(corner.name()));
}

void tst_ShowAhead::transparentPartsArriveBlack()
{
    // Left half opaque green, right half see-through: the show's black there.
    QImage png(QSize(200, 100), QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    // The temporary QPainter ends its painting at the end of this statement, before the image is
    // saved.
    QPainter(&png).fillRect(0, 0, 100, 100, Qt::green);
    const QString path = m_photos.filePath(QStringLiteral("half.png"));
    QVERIFY(png.save(path));
    const QImage picture = glimmerreel::loadScaledPicture(path, QSize(400, 300));
    QCOMPARE(picture.size(), QSize(400, 300));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    // The opaque left half keeps its green, while the see-through half must come out black in the
    // RGB32 result, which has no alpha.
    QCOMPARE(QColor(picture.pixel(50, 150)), QColor(Qt::green));
    QCOMPARE(QColor(picture.pixel(350, 150)), QColor(Qt::black));
}

void tst_ShowAhead::largeJpegArrivesAtTheScreenSize()
{
    const QImage picture = glimmerreel::loadScaledPicture(m_photo, QSize(1920, 1080));
    QCOMPARE(picture.size(), QSize(1920, 1080));
    // What the screen takes, so the switch converts nothing.
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    const QColor centre(picture.pixel(960, 540));
    // The shared photo is red under its noise, so a red centre shows the whole photo was decoded
    // and scaled, not a blank image.
    QVERIFY2(centre.red() > 180 && centre.green() < 80, qPrintable(centre.name()));
}

void tst_ShowAhead::pictureStillDecodingIsShownAtTheNextTick()
{
    QVERIFY(QFile::copy(m_photo, m_pictures->file(QStringLiteral("a.jpg"))));
    // A 60 second interval keeps the timer from firing on its own during the test, so only the
    // ticks made by hand count.
    QVERIFY(glimmerreel::SaverSettings::save(m_pictures->path(), QStringLiteral("60")));
    SlideShow form;
    form.showFullScreen();
    // Right after showing, the worker is still decoding the 24 MP photo.
    QVERIFY(!form.hasPictureReady());
    // Its tick comes while the first picture is still being decoded: the
    // show stays as it is, and nothing waits.
    QElapsedTimer clock;
    clock.start();
    // Invoking timeout runs the connected slots at once on this thread, so the elapsed time
    // measures the tick itself.
    QMetaObject::invokeMethod(timer1(&form), "timeout");
    QVERIFY(clock.elapsed() < 50);
    auto *image1 = form.findChild<QLabel *>(QStringLiteral("pictureLabel"));
    QVERIFY(image1->pixmap().isNull());
    // A picture being ready does not put it on screen; only the next tick does, as the still-null
    // pixmap below shows.
    QTRY_VERIFY_WITH_TIMEOUT(form.hasPictureReady(), 10000);
    QVERIFY(image1->pixmap().isNull());
    QMetaObject::invokeMethod(timer1(&form), "timeout");
    QVERIFY(image1->isVisible());
    // Once shown, the pixmap fills the whole form.
    QCOMPARE(image1->pixmap().size(), form.size());
}

void tst_ShowAhead::eventLoopStaysResponsiveWhileALargePictureDecodes()
{
    for (const char *name : {"a.jpg", "b.jpg"})
        QVERIFY(QFile::copy(m_photo, m_pictures->file(QLatin1String(name))));
    // A 1 second interval gives about three switches in the 3.5 s wait, and two files make each
    // switch start another decode.
    QVERIFY(glimmerreel::SaverSettings::save(m_pictures->path(), QStringLiteral("1")));

    // What one decode would hold up the event loop for, were it done there;
    // a busy machine stretches both alike.
    QElapsedTimer clock;
    clock.start();
    // Decoding here on the test thread times one decode, the yardstick the gaps are held to.
    glimmerreel::loadScaledPicture(m_photo, QSize(800, 600));
    const qint64 decode = clock.elapsed();

    SlideShow form;
    form.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The gaps between turns, largest first. A decode on the event loop
    // would leave one gap of at least a decode at every switch; a busy
    // machine may stretch a turn now and then, but not at each switch.
    std::vector<qint64> gaps;
    qint64 last = clock.elapsed();
    QTimer turns;
    // The lambda holds gaps, last and clock by reference; turns is declared after them, so it is
    // destroyed first and cannot fire into them once they are gone.
    connect(&turns, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        gaps.push_back(now - last);
        last = now;
    });
    // A 1 ms timer fires at most once per event-loop turn, so each gap shows how long a turn was
    // held up.
    turns.start(1);
    QSignalSpy switched(&form, &SlideShow::changed);
    QTest::qWait(3500); // three switches, each with a decode after it
    turns.stop();
    QVERIFY(switched.count() >= 3);
    QVERIFY(gaps.size() >= 3);
    // Sorted largest first, gaps[2] is the third largest: had each of three switches blocked for a
    // decode, the three largest gaps would all be at least a decode and the check below would
    // fail.
    std::sort(gaps.begin(), gaps.end(), std::greater<qint64>());
    qInfo("largest gaps between event-loop turns %lld, %lld, %lld ms; one decode %lld ms",
          gaps[0], gaps[1], gaps[2], decode);
    QVERIFY2(gaps[2] < decode,
             qPrintable(QStringLiteral("three gaps of %1 ms or more, a decode takes %2 ms").arg(gaps[2]).arg(decode)));
}

void tst_ShowAhead::endingDoesNotWaitForADecode()
{
    QVERIFY(QFile::copy(m_photo, m_pictures->file(QStringLiteral("a.jpg"))));
    // A 5 second interval keeps any tick from coming during the test.
    QVERIFY(glimmerreel::SaverSettings::save(m_pictures->path(), QStringLiteral("5")));
    QElapsedTimer clock;
    clock.start();
    glimmerreel::loadScaledPicture(m_photo, QSize(800, 600));
    const qint64 decode = clock.elapsed();

    // Held in a unique_ptr so that reset destroys the show inside the timed part.
    auto form = std::make_unique<SlideShow>();
    form->showFullScreen();
    // The close comes while the first decode is still running.
    QVERIFY(!form->hasPictureReady());
    clock.restart();
    form->close();
    form.reset();
    // Closing and destroying together must take less than one decode, so neither can be waiting
    // for the worker to finish.
    QVERIFY2(clock.elapsed() < decode,
             qPrintable(QStringLiteral("ending took %1 ms, a decode %2 ms").arg(clock.elapsed()).arg(decode)));
}

void tst_ShowAhead::pictureWhoseDecodeThrowsIsPassedOver()
{
    QVERIFY(m_pictures->picture(QStringLiteral("a.jpg"), Qt::red));
    QVERIFY(m_pictures->picture(QStringLiteral("b.jpg"), Qt::blue));
    QVERIFY(m_pictures->picture(QStringLiteral("c.jpg"), Qt::green));
    glimmerreel::PictureList list;
    list.setPath(m_pictures->path());
    glimmerreel::PictureAhead ahead;
    // ready carries the decoded images as its first argument and the index of the picture after
    // the shown one as its second.
    QSignalSpy ready(&ahead, &glimmerreel::PictureAhead::ready);
    // The worker's first allocation, on its way to decode a.jpg, fails.
    s_failNextElsewhere = true;
    // One image is asked for at each size, so two sizes give two images of the same picture.
    QVERIFY(ahead.request(list, {QSize(64, 48), QSize(32, 24)}));
    QVERIFY(ready.wait(5000));
    // The flag was cleared, so some other thread did take the failing allocation.
    QVERIFY(!s_failNextElsewhere);
    const auto pictures = ready.first().at(0).value<QList<QImage>>();
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures[0].size(), QSize(64, 48));
    const QColor shown(pictures[0].pixel(32, 24));
    QVERIFY2(shown.blue() > 180 && shown.red() < 80, qPrintable(shown.name()));
    QCOMPARE(ready.first().at(1).toInt(), 2); // c.jpg comes next
    // And the worker is still there for the next one.
    list.setListIndex(2);
    QVERIFY(ahead.request(list, {QSize(64, 48)}));
    QVERIFY(ready.wait(5000));
    const QColor next(ready.last().at(0).value<QList<QImage>>().first().pixel(32, 24));
    QVERIFY2(next.green() > 180 && next.red() < 80, qPrintable(next.name()));
}

static QString crafted(const char *name)
{
    // KH_CRAFTED_JPEGS must expand to a string literal, joined to "/" at compile time.
    return QStringLiteral(KH_CRAFTED_JPEGS "/") + QLatin1String(name);
}

void tst_ShowAhead::craftedPicturesArePassedOver()
{
    // Each lies about its size; the show passes over them like broken ones
    // and shows the picture after them.
    for (const char *name : {"claims-12000x12000.jpg", "claims-60000x60000.jpg", "scan-3000-times.jpg"})
        QVERIFY(QFile::copy(crafted(name), m_pictures->file(QLatin1String("a-") + QLatin1String(name))));
    QVERIFY(m_pictures->picture(QStringLiteral("b.jpg"), Qt::blue));
    glimmerreel::PictureList list;
    list.setPath(m_pictures->path());
    QElapsedTimer clock;
    clock.start();
    const QImage picture = glimmerreel::loadNextPicture(list, QSize(1280, 800));
    // Getting past all three crafted files must take under 10 s.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QCOMPARE(picture.size(), QSize(1280, 800));
    const QColor shown(picture.pixel(640, 400));
    QVERIFY2(shown.blue() > 180 && shown.red() < 80, qPrintable(shown.name()));
    QCOMPARE(list.selectedName(), QStringLiteral("a-claims-12000x12000.jpg"));
}

static QByteArray littleEndian16(int value)
{
    // Low byte first: 0x1234 gives the bytes 0x34 then 0x12; bits above the sixteenth are dropped.
    return QByteArray(1, char(value & 0xff)) + char((value >> 8) & 0xff);
}

static QByteArray littleEndian32(qint64 value)
{
    // Low 16 bits, then high 16: 54 gives the bytes 0x36, 0x00, 0x00, 0x00.
    return littleEndian16(int(value & 0xffff)) + littleEndian16(int((value >> 16) & 0xffff));
}

void tst_ShowAhead::oversizedPicturesOfOtherFormatsArePassedOver_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // 4.3 gigapixels in a header of 30 bytes: refused by the size it claims.
    QByteArray gif = "GIF89a" + littleEndian16(65535) + littleEndian16(65535) + QByteArray("\0\0\0", 3);
    gif += ',' + littleEndian32(0) + littleEndian16(65535) + littleEndian16(65535) + QByteArray("\0\x02\x02\x44\x01\0;", 8);
    QTest::newRow("GIF of 65535 square") << QStringLiteral("a.gif") << gif;
    // 81 megapixels, within the pixel limit, but 324 MB once decoded.
    QByteArray bmp = "BM" + littleEndian32(54) + littleEndian32(0) + littleEndian32(54);
    bmp += littleEndian32(40) + littleEndian32(9000) + littleEndian32(9000) + littleEndian16(1) + littleEndian16(32);
    bmp += QByteArray(24, '\0');
    QTest::newRow("BMP of 9000 square") << QStringLiteral("a.bmp") << bmp;
}

void tst_ShowAhead::oversizedPicturesOfOtherFormatsArePassedOver()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(m_pictures->text(name, bytes));
    QVERIFY(m_pictures->picture(QStringLiteral("b.jpg"), Qt::blue));
    // The reader reports a claimed width of at least 9000, so the header parses and the file is
    // refused for its size, not for being unreadable.
    QCOMPARE(QImageReader(m_pictures->file(name)).size().width() >= 9000, true);
    // A null image is what loadScaledPicture gives back for the refused file.
    QVERIFY(glimmerreel::loadScaledPicture(m_pictures->file(name), QSize(1280, 800)).isNull());
    glimmerreel::PictureList list;
    list.setPath(m_pictures->path());
    // loadNextPicture goes past the refused file to the blue b.jpg.
    const QColor shown(glimmerreel::loadNextPicture(list, QSize(1280, 800)).pixel(640, 400));
    QVERIFY2(shown.blue() > 180 && shown.red() < 80, qPrintable(shown.name()));
}

void tst_ShowAhead::endingStopsADecodeOfManyScans()
{
    // The file lies in one buffer, so it is never read again while its
    // scans are taken in: ending must not wait for them.
    QVERIFY(QFile::copy(crafted("scan-3000-times.jpg"), m_pictures->file(QStringLiteral("a.jpg"))));
    QVERIFY(glimmerreel::SaverSettings::save(m_pictures->path(), QStringLiteral("5")));
    auto form = std::make_unique<SlideShow>();
    form->showFullScreen();
    QTest::qWait(50); // well into its scans: a hundred take over half a second
    // Still decoding, so the close below has to cut short a decode in progress.
    QVERIFY(!form->hasPictureReady());
    QElapsedTimer clock;
    clock.start();
    form->close();
    form.reset();
    // The worker needs microseconds to see the flag (tst_JpegFile holds the
    // decoder to 100 ms), but it runs at a lower priority: on a machine
    // loaded six times over it waited up to a second for its turn. Before,
    // ending waited for all 3000 scans, 17 s.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QStringLiteral("ending took %1 ms").arg(clock.elapsed())));
}

void tst_ShowAhead::hostedCaptionsBySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("captions");
    // The rows put the limits at 482 wide and 200 high: one pixel less in either side hides the
    // captions.
    QTest::newRow("daemon's full screen") << QSize(1280, 800) << true;
    QTest::newRow("just wide and high enough") << QSize(482, 200) << true;
    QTest::newRow("settings dialog preview") << QSize(320, 240) << false;
    QTest::newRow("too low") << QSize(800, 199) << false;
    QTest::newRow("too narrow for both captions") << QSize(481, 600) << false;
}

void tst_ShowAhead::hostedCaptionsBySize()
{
    QFETCH(QSize, size);
    QFETCH(bool, captions);
    QVERIFY(m_pictures->picture(QStringLiteral("a.jpg"), Qt::red));
    QVERIFY(glimmerreel::SaverSettings::save(m_pictures->path(), QStringLiteral("5")));
    // Built with a size, the show is hosted at that size rather than shown full screen.
    SlideShow form(size);
    QCOMPARE(form.size(), size);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("titleLabel"))->isVisibleTo(&form), captions);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("clockLabel"))->isVisibleTo(&form), captions);
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("captionStrip"))->isVisibleTo(&form), captions);
    // A resize of the host decides again.
    form.resizeTo(QSize(1280, 800));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("titleLabel"))->isVisibleTo(&form), true);
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("pictureLabel"))->size(), QSize(1280, 800));
}

void tst_ShowAhead::hostedShowLeavesTheCursorAlone()
{
    // A 64 by 48 picture decodes quickly, so the wait for it below stays short.
    QVERIFY(m_pictures->picture(QStringLiteral("a.jpg"), Qt::red, QSize(64, 48)));
    QVERIFY(glimmerreel::SaverSettings::save(m_pictures->path(), QStringLiteral("5")));
    SlideShow form(QSize(640, 480));
    QVERIFY(form.isHosted());
    // Unlike a full-screen show, a hosted one sets no override cursor.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QTRY_VERIFY(form.hasPictureReady());
    QSignalSpy changed(&form, &SlideShow::changed);
    // One tick emits changed once, with the whole 640 by 480 area as the part to redraw.
    QMetaObject::invokeMethod(timer1(&form), "timeout");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toRect(), QRect(0, 0, 640, 480));
    // What the host is given to draw shows the picture.
    QImage image(form.size(), QImage::Format_RGB32);
    // render draws the form into the image without the form being shown, as a host would receive
    // it.
    form.render(&image);
    const QColor centre(image.pixel(320, 200));
    QVERIFY2(centre.red() > 180 && centre.green() < 80, qPrintable(centre.name()));
    // The hosted show is never shown as a window of its own.
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(tst_ShowAhead)
#include "tst_ShowAhead.moc"
