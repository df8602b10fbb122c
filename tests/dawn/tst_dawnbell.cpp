// The single-song build: its window, one alarm per arming, Reset, the song
// choice, the band, and the alarm tone when there is nothing to play.
#include "TestAudio.h"

#include "dawn/AlarmEngine.h"
#include "dawn/Band.h"
#include "dawn/MainWindow.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/core/Clock.h"
#include "common/core/SecondTimer.h"
#include "common/widgets/ClickLabel.h"
#include "common/widgets/Layout.h"

#include "DialogAnswerer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "TestClock.h"

#include <QtTest>

#include <memory>

using namespace dawn;

namespace {
QDateTime at(int h, int m, int s = 0, int day = 14)
{
    return QDateTime(QDate(2026, 3, day), QTime(h, m, s));
}
} // namespace

class TestDawnbell : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_song;
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<QSignalSpy> m_sounded;

    // A window whose clock is driven by the test alone.
    MainWindow &makeForm()
    {
        m_form = std::make_unique<MainWindow>(Edition::dawnbell());
        m_form->engine->clockTimer()->stop();
        m_sounded = std::make_unique<QSignalSpy>(m_form.get(), &MainWindow::alarmSounded);
        return *m_form;
    }
    void tickAt(const QDateTime &when)
    {
        kh::Clock::setNow(when);
        m_form->engine->clockTimerTick();
    }
    void setLists(const QString &h, const QString &m, const QString &marker)
    {
        m_form->sHour->setEditText(h);
        m_form->sMin->setEditText(m);
        m_form->sSec->setEditText(marker);
    }
    void chooseSong(const QString &path)
    {
        khtest::DialogAnswerer::setNextFileName(path);
        m_form->addButton->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        khtest::DialogAnswerer::start();
        m_song = m_dir.filePath(QStringLiteral("song.wav"));
        QVERIFY(dawntest::writeWav(m_song, 4.0));
    }
    void cleanup()
    {
        m_sounded.reset();
        m_form.reset();
        kh::Clock::reset();
        khtest::DialogAnswerer::clear();
    }

    void windowAtLoad()
    {
        MainWindow &form = makeForm();
        QCOMPARE(form.windowTitle(), QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"));
        QCOMPARE(form.size(), kh::sizeUnits(6000, 2775));
        QVERIFY(form.engine->isArmed());
        QCOMPARE(form.sHour->count(), 12);
        QCOMPARE(form.sHour->itemText(0), QStringLiteral("1"));
        QCOMPARE(form.sHour->itemText(11), QStringLiteral("12"));
        QCOMPARE(form.sMin->count(), 60);
        QCOMPARE(form.sMin->itemText(0), QStringLiteral("00"));
        QCOMPARE(form.sMin->itemText(9), QStringLiteral("09"));
        QCOMPARE(form.sMin->itemText(59), QStringLiteral("59"));
        QCOMPARE(form.sSec->count(), 2);
        QCOMPARE(form.sSec->itemText(1), QStringLiteral("PM"));
        QCOMPARE(form.sHour->currentText() + form.sMin->currentText() + form.sSec->currentText(), QStringLiteral("1200AM"));
        QCOMPARE(form.dHour->text(), QStringLiteral("12"));
        QCOMPARE(form.dMin->text(), QStringLiteral("45"));
        QCOMPARE(form.dSec->text(), QString());
        QCOMPARE(form.fileLabel->text(), QStringLiteral("No file Selected"));
        QCOMPARE(form.addButton->text(), QStringLiteral("Select Song"));
        QCOMPARE(form.stopButton->text(), QStringLiteral("Reset"));
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("sPlaylist")));
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("fadeBox")));
        QVERIFY(form.ind1->isHidden());
        QCOMPARE(form.ind1->widthUnits(), 0.0);
        QVERIFY(!form.engine->bandTimer()->isActive());
        QCOMPARE(form.engine->player()->volume(), 50);

        QCOMPARE(form.findChild<QLabel *>("dHour")->geometry(), kh::rectUnits(0, 240, 1455, 1335));
        QCOMPARE(form.findChild<QComboBox *>("sHour")->geometry(), kh::rectUnits(2640, 240, 1815, 1290));
        QCOMPARE(form.findChild<QComboBox *>("sSec")->geometry(), kh::rectUnits(4440, 840, 1455, 690));
        QCOMPARE(form.findChild<QWidget *>("stopButton")->geometry(), kh::rectUnits(2280, 2400, 975, 375));
        QCOMPARE(form.findChild<QWidget *>("buttonRule")->geometry().center().y(), kh::px(2280));
        QCOMPARE(form.dHour->font().pointSizeF(), 48.0);
        QVERIFY(form.dHour->font().bold());
        QCOMPARE(form.dSec->font().pointSizeF(), 20.25);
        QCOMPARE(form.dHour->font().family(), kh::fontFamily(QStringLiteral("Verdana")));
        QVERIFY(!form.fileLabel->font().bold());
        QVERIFY(form.dHour->alignment() & Qt::AlignRight);
        QCOMPARE(form.dHour->palette().color(QPalette::WindowText), form.palette().color(QPalette::Highlight));
    }

    void clockRunsOnTheSecond()
    {
        MainWindow form(Edition::dawnbell());
        QVERIFY(form.engine->clockTimer()->isActive());
        // The display follows the real clock within a second.
        QTRY_VERIFY_WITH_TIMEOUT(!form.dSec->text().isEmpty(), 3000);
    }

    void firesOncePerArming()
    {
        MainWindow &form = makeForm();
        chooseSong(m_song);
        setLists("7", "30", "AM");
        tickAt(at(7, 29, 59));
        QCOMPARE(m_sounded->count(), 0);
        tickAt(at(7, 30, 0));
        QCOMPARE(m_sounded->count(), 1);
        QVERIFY(!form.engine->isArmed());
        QCOMPARE(form.engine->player()->url(), m_song);
        QVERIFY(form.engine->bandTimer()->isActive());
        QVERIFY(!form.ind1->isHidden());
        for (int s = 1; s < 60; s += 7)
            tickAt(at(7, 30, s));
        tickAt(at(7, 31, 0));
        tickAt(at(7, 30, 0, 15)); // the next day
        QCOMPARE(m_sounded->count(), 1);
    }

    void presetFiresAfterMidnightOnceInItsMinute()
    {
        MainWindow &form = makeForm();
        chooseSong(m_song);
        tickAt(at(23, 59, 59));
        QCOMPARE(m_sounded->count(), 0);
        tickAt(at(0, 0, 0, 15));
        QCOMPARE(m_sounded->count(), 1);
        // Reset puts back 12:00 AM and re-arms; not again in this minute.
        tickAt(at(0, 0, 20, 15));
        form.stopButton->click();
        QVERIFY(form.engine->isArmed());
        for (int s = 21; s < 60; s += 5)
            tickAt(at(0, 0, s, 15));
        QCOMPARE(m_sounded->count(), 1);
        tickAt(at(0, 0, 0, 16));
        QCOMPARE(m_sounded->count(), 2);
    }

    // Nothing driven by hand: the clock runs on (faked, but moving with real
    // time) and the window's own timers sound the preset 12:00 AM and grow
    // the band once the song's length is known.
    void realTimersSoundTheAlarmAndGrowTheBand()
    {
        MainWindow &form = makeForm();
        form.show();
        chooseSong(m_song);
        khtest::RunningClock clock(at(23, 59, 59).addMSecs(300));
        form.engine->clockTimer()->start();
        QTRY_COMPARE_WITH_TIMEOUT(m_sounded->count(), 1, 6000);
        QVERIFY(!form.engine->isArmed());
        QCOMPARE(form.engine->player()->url(), m_song);
        QTRY_VERIFY_WITH_TIMEOUT(form.ind1->widthUnits() > 0, 5000);
        QCOMPARE(m_sounded->count(), 1);
    }

    void settingTheCurrentMinuteStartsWithinATick()
    {
        MainWindow &form = makeForm();
        chooseSong(m_song);
        tickAt(at(9, 15, 20));
        setLists("9", "15", "AM");
        QCOMPARE(m_sounded->count(), 0);
        tickAt(at(9, 15, 21));
        QCOMPARE(m_sounded->count(), 1);
        QVERIFY(!form.engine->isArmed());
    }

    void typedTimeMatchesAsATime()
    {
        makeForm();
        chooseSong(m_song);
        setLists("07", "5", "am");
        tickAt(at(7, 4, 59));
        QCOMPARE(m_sounded->count(), 0);
        tickAt(at(7, 5, 1));
        QCOMPARE(m_sounded->count(), 1);
    }

    void impossibleTimeShowsInvalidAndNeverFires_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("red");
        QTest::newRow("hour 13") << "13" << "00" << "PM" << "sHour";
        QTest::newRow("hour 0") << "0" << "00" << "AM" << "sHour";
        QTest::newRow("minute 75") << "1" << "75" << "AM" << "sMin";
        QTest::newRow("marker pm.") << "1" << "00" << "pm." << "sSec";
    }
    void impossibleTimeShowsInvalidAndNeverFires()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, marker);
        QFETCH(QString, red);
        MainWindow &form = makeForm();
        setLists(hour, minute, marker);
        for (QComboBox *list : {form.sHour, form.sMin, form.sSec}) {
            const QColor shown = list->lineEdit()->palette().color(QPalette::Text);
            QCOMPARE(shown == QColor(Qt::red), list->objectName() == red);
        }
        QDateTime t = at(0, 0, 30);
        for (int m = 0; m < 24 * 60; ++m, t = t.addSecs(60))
            tickAt(t);
        QCOMPARE(m_sounded->count(), 0);
        QVERIFY(form.engine->isArmed());
        // Put right, the colour comes back.
        setLists("1", "00", "PM");
        QCOMPARE(form.sHour->lineEdit()->palette().color(QPalette::Text), form.palette().color(QPalette::Highlight));
    }

    void songChoiceShowsShortenedPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12 characters") << "/srv/a/b.mp3" << ".../srv/a/b.mp3";
        const QString path50 = QStringLiteral("/home/robin/music/albums/morning-birds/track01.mp3");
        QTest::newRow("50 characters") << path50 << "...bums/morning-birds/track01.mp3";
    }
    void songChoiceShowsShortenedPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(path.size() == 12 || path.size() == 50, true);
        MainWindow &form = makeForm();
        chooseSong(path);
        QCOMPARE(khtest::DialogAnswerer::fileDialogsShown(), 1);
        QCOMPARE(form.engine->songFile(), path);
        QCOMPARE(form.fileLabel->text(), shown);
        QVERIFY(form.engine->isArmed());
        QCOMPARE(form.engine->player()->playState(), 6);
    }

    void cancelledChoiceKeepsTheSong()
    {
        MainWindow &form = makeForm();
        khtest::DialogAnswerer::setNextFileName(QString());
        form.addButton->click();
        QCOMPARE(form.engine->songFile(), QString());
        QCOMPARE(form.fileLabel->text(), QStringLiteral("No file Selected"));
        chooseSong(m_song);
        khtest::DialogAnswerer::setNextFileName(QString());
        form.addButton->click();
        QCOMPARE(form.engine->songFile(), m_song);
        QVERIFY(form.fileLabel->text().endsWith(QStringLiteral("song.wav")));
    }

    void choiceWhileSoundingPlaysAtNextAlarm()
    {
        MainWindow &form = makeForm();
        chooseSong(m_song);
        tickAt(at(0, 0, 1));
        QCOMPARE(form.engine->player()->url(), m_song);
        const QString other = m_dir.filePath(QStringLiteral("other.wav"));
        QVERIFY(dawntest::writeWav(other, 1.0));
        chooseSong(other);
        QCOMPARE(form.engine->player()->url(), m_song);
        QCOMPARE(form.engine->player()->playState(), 2);
        form.stopButton->click();
        tickAt(at(0, 0, 1, 15));
        QCOMPARE(form.engine->player()->url(), other);
    }

    // Snoozed: the window says until when, and ten minutes later the same
    // song sounds again, although another was chosen meanwhile. Reset
    // during a snooze calls it off.
    void snoozeSoundsTheSameSongAgain()
    {
        MainWindow &form = makeForm();
        form.show();
        chooseSong(m_song);
        tickAt(at(0, 0, 1));
        QCOMPARE(form.engine->player()->url(), m_song);
        QVERIFY(form.engine->snooze());
        QVERIFY(form.snoozeLabel->isVisible());
        QCOMPARE(form.snoozeLabel->text(), QStringLiteral("Snoozed until 12:10 AM"));
        QCOMPARE(form.engine->player()->playState(), 6);
        QCOMPARE(form.ind1->widthUnits(), 0.0);
        const QString other = m_dir.filePath(QStringLiteral("other.wav"));
        QVERIFY(dawntest::writeWav(other, 1.0));
        chooseSong(other);
        tickAt(at(0, 10, 0));
        QVERIFY(!form.engine->isSounding());
        tickAt(at(0, 10, 1));
        QVERIFY(form.engine->isSounding());
        QCOMPARE(form.engine->player()->url(), m_song);
        QVERIFY(form.snoozeLabel->isHidden());

        QVERIFY(form.engine->snooze());
        form.stopButton->click();
        QVERIFY(form.snoozeLabel->isHidden());
        tickAt(at(0, 20, 1));
        tickAt(at(0, 20, 2));
        QVERIFY(!form.engine->isSounding());
        // The next alarm plays the song chosen last.
        tickAt(at(0, 0, 1, 15));
        QCOMPARE(form.engine->player()->url(), other);
    }

    void resetBeforeAnyAlarm()
    {
        MainWindow &form = makeForm();
        setLists("5", "45", "PM");
        form.stopButton->click();
        QCOMPARE(form.sHour->currentText() + form.sMin->currentText() + form.sSec->currentText(), QStringLiteral("1200AM"));
        QVERIFY(form.engine->isArmed());
        QCOMPARE(form.engine->player()->playState(), 6);
        QVERIFY(form.ind1->isHidden());
        QVERIFY(!form.engine->bandTimer()->isActive());
    }

    void resetSilencesAndKeepsTheSong()
    {
        MainWindow &form = makeForm();
        form.show();
        chooseSong(m_song);
        setLists("6", "00", "AM");
        tickAt(at(6, 0, 0));
        QTRY_VERIFY(form.engine->player()->currentPosition() > 0);
        // The band grows only once the song's length is known.
        double duration = 0;
        QTRY_VERIFY(form.engine->player()->currentMediaDuration(&duration) && duration > 0);
        form.engine->bandTimerTick();
        QVERIFY(form.ind1->widthUnits() > 0);
        form.stopButton->click();
        QCOMPARE(form.engine->player()->playState(), 6);
        QVERIFY(!form.engine->bandTimer()->isActive());
        QCOMPARE(form.ind1->widthUnits(), 0.0);
        QVERIFY(form.ind1->isVisible());
        QCOMPARE(form.engine->songFile(), m_song);
        QVERIFY(form.fileLabel->text().endsWith(QStringLiteral("song.wav")));
        QCOMPARE(form.sHour->currentText() + form.sMin->currentText() + form.sSec->currentText(), QStringLiteral("1200AM"));
        QVERIFY(form.engine->isArmed());
    }

    void bandGrowsByTheSongsLengthEachSecond()
    {
        MainWindow &form = makeForm();
        form.show();
        chooseSong(m_song);
        tickAt(at(0, 0, 0));
        QCOMPARE(form.ind1->widthUnits(), 0.0);
        double duration = 0;
        QTRY_VERIFY(form.engine->player()->currentMediaDuration(&duration) && duration > 0);
        QVERIFY(qAbs(duration - 4.0) < 0.05);
        const double step = kh::units(form.frameGeometry().width()) / duration;
        form.engine->bandTimerTick();
        QCOMPARE(form.ind1->widthUnits(), step);
        form.engine->bandTimerTick();
        QCOMPARE(form.ind1->widthUnits(), 2 * step);
        QCOMPARE(form.ind1->width(), int(std::lround(2 * step / kh::kUnitsPerPixel)));
        // It goes on past the right edge until Reset.
        for (int i = 0; i < 6; ++i)
            form.engine->bandTimerTick();
        QVERIFY(form.ind1->widthUnits() > kh::units(form.frameGeometry().width()));
        QCOMPARE(form.engine->player()->volume(), 50);
    }

    void bandDrawsMergePenNot()
    {
        MainWindow &form = makeForm();
        form.show();
        form.fileLabel->setText(QString());
        form.ind1->setWidthUnits(3000);
        form.ind1->show();
        const QImage image = form.grab().toImage();
        QVERIFY(!image.isNull());
        const QPoint inside = form.ind1->geometry().center();
        const QColor face = form.palette().color(QPalette::Window);
        QCOMPARE(image.pixelColor(inside), Band::mergePenNot(face));
        const QColor navyOverBlack = Band::mergePenNot(Qt::black);
        QCOMPARE(navyOverBlack, QColor(255, 255, 255));
        const QColor navyOverWhite = Band::mergePenNot(Qt::white);
        QCOMPARE(navyOverWhite, QColor(0, 0, 128));
        // Right of the band the face shows unchanged.
        QCOMPARE(image.pixelColor(form.ind1->geometry().right() + 20, inside.y()), face);
    }

    void noSongSoundsTheAlarmTone()
    {
        MainWindow &form = makeForm();
        tickAt(at(0, 0, 0));
        QCOMPARE(m_sounded->count(), 1);
        QVERIFY(form.engine->player()->isAlarmTone());
        QCOMPARE(form.engine->player()->playState(), 2);
        QVERIFY(!form.ind1->isHidden());
        form.engine->bandTimerTick();
        QCOMPARE(form.ind1->widthUnits(), 0.0);
        QTRY_VERIFY(form.engine->player()->currentPosition() > 0);
        form.stopButton->click();
        QVERIFY(!form.engine->player()->isAlarmTone());
        QCOMPARE(form.engine->player()->playState(), 6);
    }

    void unplayableSongSoundsTheAlarmTone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << "gone.mp3" << QByteArray();
        QTest::newRow("not audio") << "notes.mp3" << QByteArray("these are not the sounds you are looking for\n").repeated(50);
        QTest::newRow("empty recording") << "empty.wav" << kh::sineWav(0);
    }
    void unplayableSongSoundsTheAlarmTone()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(name);
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        MainWindow &form = makeForm();
        chooseSong(path);
        tickAt(at(0, 0, 0));
        QTRY_VERIFY(form.engine->player()->isAlarmTone());
        QTRY_COMPARE(form.engine->player()->playState(), 2);
    }
};

QTEST_MAIN(TestDawnbell)
#include "tst_dawnbell.moc"
