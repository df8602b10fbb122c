// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFolder.h"
#include "TestClock.h"

#include "glimmerreel/SaverSettings.h"
#include "glimmerreel/SlideShow.h"

#include "common/core/Clock.h"
#include "common/core/SettingsStore.h"
#include "common/widgets/Layout.h"

#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <memory>

using glimmerreel::SlideShow;
namespace Saver = glimmerreel::SaverSettings;

// A colour as the eye would name it, so JPEG's small shifts do not matter.
static QString nameOf(QRgb pixel)
{
    const QColor c(pixel);
    if (c.red() > 180 && c.green() < 80 && c.blue() < 80) return QStringLiteral("red");
    if (c.green() > 180 && c.red() < 80 && c.blue() < 80) return QStringLiteral("green");
    if (c.blue() > 180 && c.red() < 80 && c.green() < 80) return QStringLiteral("blue");
    if (c.red() < 30 && c.green() < 30 && c.blue() < 30) return QStringLiteral("black");
    // The hex name comes back for anything else, so a failed comparison shows the colour actually
    // found.
    return c.name();
}

// Tests a full-screen SlideShow through its child widgets, found by object name, with pictures and
// settings in temporary folders and the clock faked where needed.
class tst_BlankForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void screenLayout();
    void blackUntilTheFirstTick();
    void ticksShowThePicturesInOrder_data();
    void ticksShowThePicturesInOrder();
    void nothingToShow_data();
    void nothingToShow();
    void interval_data();
    void interval();
    void clockCaption();
    void realTimersTurnPicturesAndClock();
    void pointer_data();
    void pointer();
    void keysAndClicksDoNotEnd();
    void cursorHiddenWhileShowing();

private:
    void store(const QString &path, const QString &interval);
    SlideShow *open();
    void tick();
    QString centre() const;
    // Returns null when no widget has that name; callers use the result unchecked.
    QWidget *child(const char *name) const { return m_form->findChild<QWidget *>(QLatin1String(name)); }

    std::unique_ptr<PictureFolder> m_pictures;
    std::unique_ptr<QTemporaryDir> m_settings;
    // Reset first in cleanup, so the show is gone before the fake clock and the settings folder
    // are put back.
    std::unique_ptr<SlideShow> m_form;
};

void tst_BlankForm::init()
{
    m_settings = std::make_unique<QTemporaryDir>();
    kh::SettingsStore::setFolder(m_settings->path());
    m_pictures = std::make_unique<PictureFolder>();
}

void tst_BlankForm::cleanup()
{
    // Destroying the show first gives back its override cursor before the check below.
    m_form.reset();
    // Undoes any fake time a test set.
    kh::Clock::reset();
    kh::SettingsStore::setFolder(QString());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_BlankForm::store(const QString &path, const QString &interval)
{
    // A failed QVERIFY returns only from this helper; the test is marked failed but the caller
    // carries on.
    QVERIFY(Saver::save(path, interval));
}

SlideShow *tst_BlankForm::open()
{
    // Replaces any earlier show, destroying it.
    m_form = std::make_unique<SlideShow>();
    m_form->showFullScreen();
    // Returns null on failure, so the caller's QVERIFY(open()) fails there.
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        return nullptr;
    // The first picture is decoded ahead, on the worker.
    if (!QTest::qWaitFor([this] { return m_form->hasPictureReady(); }, 5000))
        return nullptr;
    return m_form.get();
}

void tst_BlankForm::tick()
{
    // The timer must exist and be running; invoking timeout switches the picture at once, and the
    // wait then lets the worker ready the following picture, so the next tick has something to
    // show.
    auto *timer = m_form->findChild<QTimer *>(QStringLiteral("pictureTimer"));
    QVERIFY(timer && timer->isActive());
    QMetaObject::invokeMethod(timer, "timeout");
    // and the next one after the tick
    QVERIFY(QTest::qWaitFor([this] { return m_form->hasPictureReady(); }, 5000));
}

QString tst_BlankForm::centre() const
{
    // grab renders the form with its captions; the sample lies a third of the way down, above the
    // strip and captions along the lower edge.
    const QImage screen = m_form->grab().toImage();
    return nameOf(screen.pixel(screen.width() / 2, screen.height() / 3));
}

void tst_BlankForm::screenLayout()
{
    QVERIFY(m_pictures->picture("a.jpg", Qt::red));
    store(m_pictures->path(), "5");
    QVERIFY(open());
    const QRect screen = m_form->screen()->geometry();
    // The full-screen show covers the whole screen's geometry.
    QCOMPARE(m_form->geometry(), screen);
    QCOMPARE(child("pictureLabel")->geometry(), QRect(QPoint(0, 0), screen.size()));

    auto *title = qobject_cast<QLabel *>(child("titleLabel"));
    auto *clock = qobject_cast<QLabel *>(child("clockLabel"));
    QCOMPARE(title->text(), QStringLiteral("Kestrelholm Picture Slide Show 1.0  "));
    QCOMPARE(title->size(), kh::sizeUnits(3615, 255));
    QCOMPARE(title->geometry().right(), screen.width() - 1);
    // QRect::bottom is top plus height minus one, hence the -1: the title's lower edge sits
    // kh::px(70) above the screen's.
    QCOMPARE(title->geometry().bottom(), screen.height() - kh::px(70) - 1);
    QVERIFY(title->alignment() & Qt::AlignRight);
    // The clock starts at the left edge on the title's row.
    QCOMPARE(clock->geometry().topLeft(), QPoint(0, title->y()));
    for (QLabel *caption : {title, clock}) {
        QVERIFY(caption->isVisible());
        QVERIFY(caption->font().bold() && caption->font().italic());
        QCOMPARE(caption->font().pointSizeF(), 9.75);
    }
    // The strip spans the full width along the bottom kh::px(375).
    QCOMPARE(child("captionStrip")->geometry(), QRect(0, screen.height() - kh::px(375), screen.width(), kh::px(375)));

    // The strip lies over the picture's lower edge and the captions over the strip.
    tick();
    const QImage shown = m_form->grab().toImage();
    QCOMPARE(nameOf(shown.pixel(screen.width() / 2, screen.height() / 2)), QStringLiteral("red"));
    // Two rows above the bottom lies the strip, black over the picture.
    QCOMPARE(nameOf(shown.pixel(screen.width() / 2, screen.height() - 2)), QStringLiteral("black"));
    // The clock's black ground, past the end of its text, covers the picture.
    QCOMPARE(nameOf(shown.pixel(clock->geometry().right() - 2, clock->geometry().center().y())), QStringLiteral("black"));
}

void tst_BlankForm::blackUntilTheFirstTick()
{
    QVERIFY(m_pictures->picture("a.jpg", Qt::red));
    store(m_pictures->path(), "1");
    QVERIFY(open());
    // Right after open the first picture is ready but not yet shown.
    QCOMPARE(centre(), QStringLiteral("black"));
    QTRY_COMPARE_WITH_TIMEOUT(centre(), QStringLiteral("red"), 3000);
}

void tst_BlankForm::ticksShowThePicturesInOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("shown");
    // a.jpg red, c.bmp green, d.gif blue, then back to a.jpg and c.bmp; b.txt and the yellow
    // e.jpeg never appear.
    QTest::newRow("order and wrap, other files skipped")
        << QStringList{"a.jpg", "b.txt", "c.bmp", "d.gif", "e.jpeg"}
        << QStringList{"red", "green", "blue", "red", "green"};
    // The first tick shows b.jpg in red and c.gif follows in blue; A.BMP in green then comes
    // before the wrap back to b.jpg.
    QTest::newRow("capitals passed over at load, shown by the ticks")
        << QStringList{"A.BMP", "b.jpg", "c.gif"}
        << QStringList{"red", "blue", "green", "red"};
    // With one picture, each tick shows it again.
    QTest::newRow("one picture every time")
        << QStringList{"a.txt", "only.bmp", "z.txt"}
        << QStringList{"green", "green", "green"};
    // b.jpg holds only text, so the tick after a.jpg goes straight to the blue c.gif.
    QTest::newRow("damaged picture passed over in the same tick")
        << QStringList{"a.jpg", "b.jpg:damaged", "c.gif"}
        << QStringList{"red", "blue", "red", "blue"};
}

void tst_BlankForm::ticksShowThePicturesInOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, shown);
    const QHash<QString, QColor> colours{
        {"a.jpg", Qt::red}, {"b.jpg", Qt::red}, {"c.bmp", Qt::green}, {"only.bmp", Qt::green},
        {"A.BMP", Qt::green}, {"d.gif", Qt::blue}, {"c.gif", Qt::blue}, {"e.jpeg", Qt::yellow}};
    for (const QString &file : files) {
        // For "b.jpg:damaged", section(':', 0, 0) gives "b.jpg", written as a text file.
        if (file.endsWith(":damaged"))
            QVERIFY(m_pictures->text(file.section(':', 0, 0), "\xff\xd8 damaged"));
        else if (colours.contains(file))
            QVERIFY(m_pictures->picture(file, colours.value(file)));
        else
            QVERIFY(m_pictures->text(file));
    }
    // A 10 second interval leaves only the ticks made by hand.
    store(m_pictures->path(), "10");
    QVERIFY(open());
    QStringList seen;
    for (int i = 0; i < shown.size(); ++i) {
        tick();
        seen << centre();
    }
    QCOMPARE(seen, shown);
    // With pictures to show, the title keeps titleCaption.
    QCOMPARE(qobject_cast<QLabel *>(child("titleLabel"))->text(), SlideShow::titleCaption());
}

void tst_BlankForm::nothingToShow_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("stored");
    QTest::newRow("empty folder") << "." << QStringList() << true;
    QTest::newRow("no pictures") << "." << QStringList{"a.txt", "b.jpeg", "c.png"} << true;
    QTest::newRow("only damaged pictures") << "." << QStringList{"a.jpg", "b.gif"} << true;
    // "gone" names a folder under the pictures folder that is never made.
    QTest::newRow("folder gone") << "gone" << QStringList() << true;
    QTest::newRow("nothing stored") << "." << QStringList() << false;
}

void tst_BlankForm::nothingToShow()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    QFETCH(bool, stored);
    for (const QString &file : files)
        QVERIFY(m_pictures->text(file));
    // When nothing is stored, no settings are saved at all.
    if (stored)
        store(m_pictures->file(folder), "3");
    QVERIFY(open());
    for (int i = 0; i < 3; ++i) {
        tick();
        QCOMPARE(centre(), QStringLiteral("black"));
    }
    auto *title = qobject_cast<QLabel *>(child("titleLabel"));
    QVERIFY(title->isVisible());
    QCOMPARE(title->text(), SlideShow::noPicturesCaption());
    QVERIFY(child("clockLabel")->isVisible());

    // The first move records a place and the second, elsewhere, ends the show, as in the pointer
    // rows.
    QTest::mouseMove(m_form.get(), QPoint(300, 200));
    QTest::mouseMove(m_form.get(), QPoint(310, 200));
    QTRY_VERIFY(!m_form->isVisible());
}

void tst_BlankForm::interval_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("msecs");
    // A whole number of seconds from 1 to 60 gives that many thousand milliseconds; anything else,
    // from empty to 61 or "2.5", gives 10000.
    QTest::newRow("1") << "1" << 1000;
    QTest::newRow("7") << "7" << 7000;
    QTest::newRow("leading zero") << "05" << 5000;
    QTest::newRow("60") << "60" << 60000;
    QTest::newRow("absent") << "" << 10000;
    QTest::newRow("0") << "0" << 10000;
    QTest::newRow("negative") << "-3" << 10000;
    QTest::newRow("61") << "61" << 10000;
    QTest::newRow("huge") << "99999999999" << 10000;
    QTest::newRow("not whole") << "2.5" << 10000;
    QTest::newRow("not a number") << "ab" << 10000;
}

void tst_BlankForm::interval()
{
    QFETCH(QString, stored);
    QFETCH(int, msecs);
    store(m_pictures->path(), stored);
    QVERIFY(open());
    QCOMPARE(m_form->findChild<QTimer *>(QStringLiteral("pictureTimer"))->interval(), msecs);
}

void tst_BlankForm::clockCaption()
{
    // 22:35:07 appears as 10:35:07 PM, followed by month, day and year.
    kh::Clock::setNow(QDateTime(QDate(2026, 12, 14), QTime(22, 35, 7)));
    store(m_pictures->path(), "10");
    QVERIFY(open());
    QCOMPARE(qobject_cast<QLabel *>(child("clockLabel"))->text(), QStringLiteral("  10:35:07 PM - 12/14/2026"));
}

// Nothing fired by hand: the show's own timers turn the pictures and keep
// the caption's clock with the (faked, but running) clock.
void tst_BlankForm::realTimersTurnPicturesAndClock()
{
    QVERIFY(m_pictures->picture("a.jpg", Qt::red));
    QVERIFY(m_pictures->picture("b.bmp", Qt::blue));
    store(m_pictures->path(), "1");
    // The running clock starts half a second before 22:35:08 and keeps moving, so the caption
    // reaches 10:35:09 by its own timer.
    khtest::RunningClock clock(QDateTime(QDate(2026, 12, 14), QTime(22, 35, 7, 500)));
    QVERIFY(open());
    auto *caption = qobject_cast<QLabel *>(child("clockLabel"));
    QTRY_COMPARE_WITH_TIMEOUT(centre(), QStringLiteral("red"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(centre(), QStringLiteral("blue"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(caption->text(), QStringLiteral("  10:35:09 PM - 12/14/2026"), 4000);
}

void tst_BlankForm::pointer_data()
{
    // Each step: a place to move to, or a caption's name, and whether the show still runs after it.
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QList<bool>>("running");
    // A move of 40 pixels from the recorded place ends the show.
    QTest::newRow("first records, second elsewhere ends")
        << QStringList{"100,100", "140,100"} << QList<bool>{true, false};
    // Moving to the recorded place again leaves the show running; one pixel off ends it.
    QTest::newRow("same place does not end")
        << QStringList{"100,100", "100,100", "100,101"} << QList<bool>{true, true, false};
    QTest::newRow("vertical move ends")
        << QStringList{"100,100", "100,160"} << QList<bool>{true, false};
    // A first place at x 0 is still recorded.
    QTest::newRow("first at the left edge records")
        << QStringList{"0,50", "0,50", "1,50"} << QList<bool>{true, true, false};
    // Moves over either caption leave the show running, and so does coming back to 100,100; only
    // 200,200 ends it.
    QTest::newRow("over the captions does not end")
        << QStringList{"100,100", "titleLabel", "clockLabel", "100,100", "200,200"}
        << QList<bool>{true, true, true, true, false};
    // The strip between the captions counts as elsewhere, so moving over it ends the show.
    QTest::newRow("over the strip between the captions ends")
        << QStringList{"100,100", "captionStrip"} << QList<bool>{true, false};
}

void tst_BlankForm::pointer()
{
    QFETCH(QStringList, moves);
    QFETCH(QList<bool>, running);
    QVERIFY(m_pictures->picture("a.jpg", Qt::red));
    store(m_pictures->path(), "10");
    QVERIFY(open());
    tick();
    for (int i = 0; i < moves.size(); ++i) {
        // A step with no comma names a child; two moves inside it, 7 right and 2 down apart, make
        // a real move there.
        if (!moves[i].contains(',')) {
            QWidget *caption = child(moves[i].toLatin1().constData());
            QTest::mouseMove(caption, caption->rect().center());
            QTest::mouseMove(caption, caption->rect().center() + QPoint(7, 2));
        } else {
            QTest::mouseMove(m_form.get(), QPoint(moves[i].section(',', 0, 0).toInt(), moves[i].section(',', 1).toInt()));
        }
        // Lets the show handle the move before the check.
        QCoreApplication::processEvents();
        QCOMPARE(m_form->isVisible(), running[i]);
    }
    // Ended by the mouse: the cursor is back before anything else happens.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_BlankForm::keysAndClicksDoNotEnd()
{
    QVERIFY(m_pictures->picture("a.jpg", Qt::red));
    store(m_pictures->path(), "10");
    QVERIFY(open());
    // This move records the place; the clicks come at the same place, so none of them moves the
    // pointer.
    QTest::mouseMove(m_form.get(), QPoint(50, 60));
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return, Qt::Key_A})
        QTest::keyClick(m_form.get(), key);
    QTest::mouseClick(m_form.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    QTest::mouseClick(m_form.get(), Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    QCoreApplication::processEvents();
    QVERIFY(m_form->isVisible());
}

void tst_BlankForm::cursorHiddenWhileShowing()
{
    store(m_pictures->path(), "10");
    QVERIFY(open());
    // The open show hides the pointer with a blank override cursor, and close gives it back.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    m_form->close();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // A show that goes away without being closed gives the cursor back too.
    m_form = std::make_unique<SlideShow>();
    // Constructing the show alone sets the cursor, before it is ever shown.
    QVERIFY(QGuiApplication::overrideCursor());
    m_form.reset();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(tst_BlankForm)
#include "tst_SlideShow.moc"
