#include "OptionsTestSupport.h"

#include "alarm/engine/Form1.h"
#include "alarm/options/Form5.h"
#include "alarm/options/FrmAbout.h"
#include "alarm/options/OptionsArt.h"

#include "common/AttenuationPlayer.h"
#include "common/Layout.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace wakesong;

class TestFullScreenAndAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOverTheWholeScreenInNormalColours();
    void followsTheMainClockAndGrowsToTheRight();
    void noFlashingWhileNothingPlays();
    void flashesEveryTickWhilePlaying();
    void stoppingInTheSwappedPhaseKeepsIt();
    void rightClickOnBackgroundOpensTheMenu();
    void menuKeyOpensTheMenu();
    void exitFromTheMenuDestroysIt();

    void aboutShowsItsTextsAndOkCloses();
    void aboutArtworkRenders();

private:
    QColor background(Form5 *clock) const { return clock->palette().color(QPalette::Window); }
    QLabel *timeLabel(Form5 *clock) const { return clock->findChild<QLabel *>(QStringLiteral("Label1")); }
    // Waits for `count` more ticks of the clock's own timer.
    void waitTicks(Form5 *clock, int count);
    void closeMenu();

    QTemporaryDir m_media;
    QString m_song;
    std::unique_ptr<OptionsSandbox> m_box;
    Form1 *m_form1 = nullptr;
};

void TestFullScreenAndAbout::initTestCase()
{
    m_song = writeWav(m_media.filePath(QStringLiteral("long.wav")), 10.0);
    QVERIFY(!m_song.isEmpty());
}

void TestFullScreenAndAbout::init()
{
    m_box.reset(new OptionsSandbox);
    m_form1 = new Form1;
}

void TestFullScreenAndAbout::cleanup()
{
    closeMenu();
    if (Form5 *clock = Form5::instance())
        delete clock;
    if (FrmAbout *about = FrmAbout::instance())
        delete about;
    delete m_form1;
    m_form1 = nullptr;
    m_box.reset();
}

void TestFullScreenAndAbout::closeMenu()
{
    if (m_form1 && m_form1->mnurc->isVisible())
        m_form1->mnurc->hide();
}

void TestFullScreenAndAbout::waitTicks(Form5 *clock, int count)
{
    auto *timer = clock->findChild<QTimer *>(QStringLiteral("Timer2"));
    QVERIFY(timer);
    int ticks = 0;
    const QMetaObject::Connection c = connect(timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= count, 5000);
    disconnect(c);
}

void TestFullScreenAndAbout::opensOverTheWholeScreenInNormalColours()
{
    m_form1->clockLabel()->setText(QStringLiteral("6:30:00 AM"));
    Form5 *clock = Form5::open(m_form1);
    QVERIFY(clock->isVisible());
    QCOMPARE(clock->windowTitle(), QStringLiteral("Full Screen Clock."));
    QVERIFY(clock->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(clock->geometry(), QGuiApplication::primaryScreen()->geometry());
    QVERIFY(clock->isFullScreen());
    QCOMPARE(background(clock), QColor(Qt::black));
    QCOMPARE(clock->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(clock->onornot);
    QCOMPARE(timeLabel(clock)->text(), QStringLiteral("6:30:00 AM"));
    // Centred across, and 400 layout units above the middle.
    QLabel *label = timeLabel(clock);
    QVERIFY(qAbs(label->x() + label->width() / 2 - clock->width() / 2) <= 1);
    QCOMPARE(label->y(), clock->height() / 2 - label->height() / 2 - kh::px(400));
    auto *timer = clock->findChild<QTimer *>(QStringLiteral("Timer2"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 500);
    // A second opening shows the same window.
    QCOMPARE(Form5::open(m_form1), clock);
}

void TestFullScreenAndAbout::followsTheMainClockAndGrowsToTheRight()
{
    m_form1->clockLabel()->setText(QStringLiteral("9:59:59 AM"));
    Form5 *clock = Form5::open(m_form1);
    QLabel *label = timeLabel(clock);
    const int left = label->x();
    const int narrow = label->width();
    m_form1->clockLabel()->setText(QStringLiteral("10:00:00 AM"));
    QTRY_COMPARE(label->text(), QStringLiteral("10:00:00 AM"));
    QCOMPARE(label->x(), left);
    QVERIFY(label->width() > narrow);
}

void TestFullScreenAndAbout::noFlashingWhileNothingPlays()
{
    Form5 *clock = Form5::open(m_form1);
    waitTicks(clock, 2);
    QCOMPARE(background(clock), QColor(Qt::black));
    QVERIFY(clock->onornot);
}

void TestFullScreenAndAbout::flashesEveryTickWhilePlaying()
{
    Form5 *clock = Form5::open(m_form1);
    QVERIFY(m_form1->player()->setFileName(m_song));
    QVERIFY(m_form1->player()->play());
    QCOMPARE(m_form1->player()->playState(), 2);
    waitTicks(clock, 1);
    const bool phase = clock->onornot;
    const QColor first = background(clock);
    waitTicks(clock, 1);
    QCOMPARE(clock->onornot, !phase);
    QVERIFY(background(clock) != first);
    waitTicks(clock, 1);
    QCOMPARE(clock->onornot, phase);
    QCOMPARE(background(clock), first);
    // The swapped phase is white with black text.
    if (clock->onornot)
        waitTicks(clock, 1);
    QCOMPARE(background(clock), QColor(Qt::white));
    QCOMPARE(clock->palette().color(QPalette::WindowText), QColor(Qt::black));
    m_form1->player()->stop();
}

void TestFullScreenAndAbout::stoppingInTheSwappedPhaseKeepsIt()
{
    Form5 *clock = Form5::open(m_form1);
    QVERIFY(m_form1->player()->setFileName(m_song));
    QVERIFY(m_form1->player()->play());
    QTRY_VERIFY_WITH_TIMEOUT(!clock->onornot, 3000);
    m_form1->player()->stop();
    waitTicks(clock, 2);
    QVERIFY(!clock->onornot);
    QCOMPARE(background(clock), QColor(Qt::white));
}

void TestFullScreenAndAbout::rightClickOnBackgroundOpensTheMenu()
{
    Form5 *clock = Form5::open(m_form1);
    QLabel *label = timeLabel(clock);
    QTest::mousePress(label, Qt::RightButton);
    QVERIFY(!m_form1->mnurc->isVisible());
    QTest::mousePress(clock, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!m_form1->mnurc->isVisible());
    QTest::mousePress(clock, Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY(m_form1->mnurc->isVisible());
}

void TestFullScreenAndAbout::menuKeyOpensTheMenu()
{
    Form5 *clock = Form5::open(m_form1);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), clock->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(clock, &key);
    QTRY_VERIFY(m_form1->mnurc->isVisible());
    closeMenu();
    // Where the window system sends the key alone (Wayland).
    QTest::keyClick(clock, Qt::Key_Menu);
    QTRY_VERIFY(m_form1->mnurc->isVisible());
}

void TestFullScreenAndAbout::exitFromTheMenuDestroysIt()
{
    QPointer<Form5> clock(Form5::open(m_form1));
    QPointer<QTimer> timer(clock->findChild<QTimer *>(QStringLiteral("Timer2")));
    QVERIFY(m_form1->MnuExit);
    QCOMPARE(m_form1->MnuExit->text(), QStringLiteral("Exit Full Screen mode"));
    m_form1->MnuExit->trigger();
    QTRY_VERIFY(!clock);
    QVERIFY(!timer);
    QVERIFY(!Form5::instance());
    // A later opening starts afresh.
    Form5 *again = Form5::open(m_form1);
    QVERIFY(again->onornot);
    QCOMPARE(background(again), QColor(Qt::black));
}

void TestFullScreenAndAbout::aboutShowsItsTextsAndOkCloses()
{
    QPointer<FrmAbout> about(FrmAbout::open());
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("The Kestrelholm Wakesong..."));
    QCOMPARE(about->size(), QSize(485, 326));
    QVERIFY(!about->windowIcon().isNull());
    const QList<QPair<const char *, QString>> texts = {
        {"lblAppname", "Kestrelholm Wakesong"},
        {"Label1", "1.0 beta Version RC4"},
        {"lblDate", "Currently Under Development"},
        {"Label4", "Codename: Brassmorning"},
        {"Label3", "Beta Build 104 - Release Canidate 4"},
    };
    for (const auto &t : texts) {
        auto *label = about->findChild<QLabel *>(QLatin1String(t.first));
        QVERIFY2(label, t.first);
        QCOMPARE(label->text(), t.second);
    }
    QVERIFY(!about->findChild<QLabel *>(QStringLiteral("LblCreated"))->text().isEmpty());
    QVERIFY(!about->findChild<QLabel *>(QStringLiteral("Label2"))->text().isEmpty());
    QCOMPARE(about->findChild<QLabel *>(QStringLiteral("lblAppname"))->palette().color(QPalette::WindowText),
             QColor(0, 0, 128));
    QCOMPARE(FrmAbout::open(), about.data());

    auto *ok = about->findChild<QPushButton *>(QStringLiteral("Cmdok"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!about);
    QVERIFY(!FrmAbout::instance());
}

void TestFullScreenAndAbout::aboutArtworkRenders()
{
    const QPixmap art = OptionsArt::pixmap(QStringLiteral(":/wakesong/about.svg"), QSize(485, 326));
    QVERIFY(!art.isNull());
    const QImage image = art.toImage();
    // Light behind the dark texts, dark behind the white credit line.
    QVERIFY(image.pixelColor(400, 50).lightness() > 180);
    QVERIFY(image.pixelColor(400, 305).lightness() < 80);
    QVERIFY(!OptionsArt::pixmap(QStringLiteral(":/wakesong/about-icon.svg"), QSize(32, 32)).isNull());
}

QTEST_MAIN(TestFullScreenAndAbout)
#include "tst_FullScreenAndAbout.moc"
