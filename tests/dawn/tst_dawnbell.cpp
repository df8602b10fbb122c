// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "WindowControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "TestClock.h"

#include <QtTest>

#include <memory>

using namespace dawn;
using dawntest::controls;

namespace {
// Builds a time on one fixed day, 14 by default; tests pass 15 or 16 for the following days.
QDateTime at(int h, int m, int s = 0, int day = 14)
{
    return QDateTime(QDate(2026, 3, day), QTime(h, m, s));
}
} // namespace

class TestDawnbell : public QObject
{
    Q_OBJECT
private:
    // Holds the sound files that the tests write, for the whole run.
    QTemporaryDir m_dir;
    // Path of a 4-second WAV written once in initTestCase.
    QString m_song;
    std::unique_ptr<MainWindow> m_form;
    // Counts alarmSounded emissions from the current window.
    std::unique_ptr<QSignalSpy> m_sounded;

    // A window whose clock is driven by the test alone.
    MainWindow &makeForm()
    {
        m_form = std::make_unique<MainWindow>(Edition::dawnbell());
        // Stopped straight away, so only tickAt refreshes the clock and checks the alarm.
        m_form->alarmEngine()->clockTimer()->stop();
        // Created after the window is built, so it counts only signals emitted afterwards.
        m_sounded = std::make_unique<QSignalSpy>(m_form.get(), &MainWindow::alarmSounded);
        return *m_form;
    }
    // The clock must be set before the tick, since the tick reads the time from kh::Clock.
    // Reversing the two lines would check the previous time.
    void tickAt(const QDateTime &when)
    {
        kh::Clock::setNow(when);
        m_form->alarmEngine()->clockTimerTick();
    }
    // Writes into the edit fields of the editable lists, as typing would, so texts that are not
    // list items, such as "13" or "pm.", can be entered too.
    void setLists(const QString &h, const QString &m, const QString &marker)
    {
        controls(*m_form).alarmHour->setEditText(h);
        controls(*m_form).alarmMinute->setEditText(m);
        controls(*m_form).alarmMarker->setEditText(marker);
    }
    // Queues the answer to the file dialog and clicks the button that opens it, which reads
    // "Select Song" in this build.
    void chooseSong(const QString &path)
    {
        khtest::DialogAnswerer::setNextFileName(path);
        controls(*m_form).addButton->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        khtest::DialogAnswerer::start();
        m_song = m_dir.filePath(QStringLiteral("song.wav"));
        QVERIFY(dawntest::writeWav(m_song, 4.0));
    }
    // The spy is dropped before its window, and the clock and the dialog answers are reset, so
    // each test starts from a new window.
    void cleanup()
    {
        m_sounded.reset();
        m_form.reset();
        kh::Clock::reset();
        khtest::DialogAnswerer::clear();
    }

    // Checks the window as built. It starts armed at the preset 12:00 AM, the hour list runs 1 to
    // 12, and the minutes run 00 to 59 with two digits. Because makeForm stops the clock before
    // any tick, the display still holds its initial "12" and "45" with an empty marker.
    void windowAtLoad()
    {
        MainWindow &form = makeForm();
        QCOMPARE(form.windowTitle(), QStringLiteral("Kestrelholm Alarm Clock 2.0 Demo"));
        QCOMPARE(form.size(), kh::sizeUnits(6000, 2775));
        QVERIFY(form.alarmEngine()->isArmed());
        QCOMPARE(controls(form).alarmHour->count(), 12);
        QCOMPARE(controls(form).alarmHour->itemText(0), QStringLiteral("1"));
        QCOMPARE(controls(form).alarmHour->itemText(11), QStringLiteral("12"));
        QCOMPARE(controls(form).alarmMinute->count(), 60);
        QCOMPARE(controls(form).alarmMinute->itemText(0), QStringLiteral("00"));
        QCOMPARE(controls(form).alarmMinute->itemText(9), QStringLiteral("09"));
        QCOMPARE(controls(form).alarmMinute->itemText(59), QStringLiteral("59"));
        QCOMPARE(controls(form).alarmMarker->count(), 2);
        QCOMPARE(controls(form).alarmMarker->itemText(1), QStringLiteral("PM"));
        QCOMPARE(controls(form).alarmHour->currentText() + controls(form).alarmMinute->currentText() + controls(form).alarmMarker->currentText(), QStringLiteral("1200AM"));
        QCOMPARE(controls(form).shownHour->text(), QStringLiteral("12"));
        QCOMPARE(controls(form).shownMinute->text(), QStringLiteral("45"));
        QCOMPARE(controls(form).shownMarker->text(), QString());
        QCOMPARE(controls(form).fileLabel->text(), QStringLiteral("No file Selected"));
        QCOMPARE(controls(form).addButton->text(), QStringLiteral("Select Song"));
        QCOMPARE(controls(form).stopButton->text(), QStringLiteral("Reset"));
        // This build has no playlist and no fade control, so those children must be absent.
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("playlist")));
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("fadeBox")));
        // Before any alarm, the band is hidden with a width of 0, its timer is idle, and the
        // player volume is 50.
        QVERIFY(controls(form).band->isHidden());
        QCOMPARE(controls(form).band->widthUnits(), 0.0);
        QVERIFY(!form.alarmEngine()->bandTimer()->isActive());
        QCOMPARE(form.alarmEngine()->player()->volume(), 50);

        // Positions and sizes are given in layout units and converted to pixels by kh::rectUnits.
        QCOMPARE(form.findChild<QLabel *>("shownHour")->geometry(), kh::rectUnits(0, 240, 1455, 1335));
        QCOMPARE(form.findChild<QComboBox *>("alarmHour")->geometry(), kh::rectUnits(2640, 240, 1815, 1290));
        QCOMPARE(form.findChild<QComboBox *>("alarmMarker")->geometry(), kh::rectUnits(4440, 840, 1455, 690));
        QCOMPARE(form.findChild<QWidget *>("stopButton")->geometry(), kh::rectUnits(2280, 2400, 975, 375));
        QCOMPARE(form.findChild<QWidget *>("buttonRule")->geometry().center().y(), kh::px(2280));
        QCOMPARE(controls(form).shownHour->font().pointSizeF(), 48.0);
        QVERIFY(controls(form).shownHour->font().bold());
        QCOMPARE(controls(form).shownMarker->font().pointSizeF(), 20.25);
        QCOMPARE(controls(form).shownHour->font().family(), kh::fontFamily(QStringLiteral("Verdana")));
        QVERIFY(!controls(form).fileLabel->font().bold());
        QVERIFY(controls(form).shownHour->alignment() & Qt::AlignRight);
        // The hour digits are drawn in the window palette's highlight colour.
        QCOMPARE(controls(form).shownHour->palette().color(QPalette::WindowText), form.palette().color(QPalette::Highlight));
    }

    void clockRunsOnTheSecond()
    {
        // Built directly rather than through makeForm, so the clock timer keeps running.
        MainWindow form(Edition::dawnbell());
        QVERIFY(form.alarmEngine()->clockTimer()->isActive());
        // The display follows the real clock within a second.
        QTRY_VERIFY_WITH_TIMEOUT(!controls(form).shownMarker->text().isEmpty(), 3000);
    }

    // Arming at 7:30 AM: 7:29:59 stays silent, and 7:30:00 sounds once, disarms, loads the chosen
    // song into the player and shows the band with its timer running. Ticks through the rest of
    // that minute, the next minute, and 7:30 on the following day add no further sound, because
    // only Reset re-arms.
    void firesOncePerArming()
    {
        MainWindow &form = makeForm();
        chooseSong(m_song);
        setLists("7", "30", "AM");
        tickAt(at(7, 29, 59));
        QCOMPARE(m_sounded->count(), 0);
        tickAt(at(7, 30, 0));
        QCOMPARE(m_sounded->count(), 1);
        QVERIFY(!form.alarmEngine()->isArmed());
        QCOMPARE(form.alarmEngine()->player()->url(), m_song);
        QVERIFY(form.alarmEngine()->bandTimer()->isActive());
        QVERIFY(!controls(form).band->isHidden());
        // Ticks at 7:30:01, 7:30:08 and so on up to 7:30:57.
        for (int s = 1; s < 60; s += 7)
            tickAt(at(7, 30, s));
        tickAt(at(7, 31, 0));
        tickAt(at(7, 30, 0, 15)); // the next day
        QCOMPARE(m_sounded->count(), 1);
    }

    // With no list changed, the preset 12:00 AM sounds at the first tick after midnight.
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
        // Reset at 0:00:20 re-arms for 12:00 AM while that minute is still running.
        controls(form).stopButton->click();
        QVERIFY(form.alarmEngine()->isArmed());
        for (int s = 21; s < 60; s += 5)
            tickAt(at(0, 0, s, 15));
        QCOMPARE(m_sounded->count(), 1);
        // The following midnight sounds again, which shows that Reset did re-arm.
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
        // The faked clock starts 0.7 s before midnight and then moves with real time.
        khtest::RunningClock clock(at(23, 59, 59).addMSecs(300));
        // Restarts the timer that makeForm stopped.
        form.alarmEngine()->clockTimer()->start();
        QTRY_COMPARE_WITH_TIMEOUT(m_sounded->count(), 1, 6000);
        QVERIFY(!form.alarmEngine()->isArmed());
        QCOMPARE(form.alarmEngine()->player()->url(), m_song);
        QTRY_VERIFY_WITH_TIMEOUT(controls(form).band->widthUnits() > 0, 5000);
        // Many real ticks fall within the alarm minute, yet the alarm has still sounded only once.
        QCOMPARE(m_sounded->count(), 1);
    }

    // The clock already reads 9:15:20 when 9:15 AM is entered. Setting the time sounds nothing by
    // itself, but the next tick in that same minute sounds the alarm.
    void settingTheCurrentMinuteStartsWithinATick()
    {
        MainWindow &form = makeForm();
        chooseSong(m_song);
        tickAt(at(9, 15, 20));
        setLists("9", "15", "AM");
        QCOMPARE(m_sounded->count(), 0);
        tickAt(at(9, 15, 21));
        QCOMPARE(m_sounded->count(), 1);
        QVERIFY(!form.alarmEngine()->isArmed());
    }

    // "07", "5" and "am" are compared as the time 7:05, not as text, so 7:04:59 is silent and
    // 7:05:01 sounds.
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

    // The red column names the one list whose text is shown in red.
    void impossibleTimeShowsInvalidAndNeverFires_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("red");
        QTest::newRow("hour 13") << "13" << "00" << "PM" << "alarmHour";
        QTest::newRow("hour 0") << "0" << "00" << "AM" << "alarmHour";
        QTest::newRow("minute 75") << "1" << "75" << "AM" << "alarmMinute";
        QTest::newRow("marker pm.") << "1" << "00" << "pm." << "alarmMarker";
    }
    void impossibleTimeShowsInvalidAndNeverFires()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, marker);
        QFETCH(QString, red);
        MainWindow &form = makeForm();
        setLists(hour, minute, marker);
        // Exactly the named list shows red text; the other two do not.
        for (QComboBox *list : {controls(form).alarmHour, controls(form).alarmMinute, controls(form).alarmMarker}) {
            const QColor shown = list->lineEdit()->palette().color(QPalette::Text);
            QCOMPARE(shown == QColor(Qt::red), list->objectName() == red);
        }
        // Starting at 0:00:30, one tick per minute covers all 1440 minutes of the day. None of
        // them sounds, and the window stays armed.
        QDateTime t = at(0, 0, 30);
        for (int m = 0; m < 24 * 60; ++m, t = t.addSecs(60))
            tickAt(t);
        QCOMPARE(m_sounded->count(), 0);
        QVERIFY(form.alarmEngine()->isArmed());
        // Put right, the colour comes back.
        setLists("1", "00", "PM");
        // Once the time is valid, the hour text goes back to the highlight colour used for the
        // display.
        QCOMPARE(controls(form).alarmHour->lineEdit()->palette().color(QPalette::Text), form.palette().color(QPalette::Highlight));
    }

    void songChoiceShowsShortenedPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12 characters") << "/srv/a/b.mp3" << ".../srv/a/b.mp3";
        const QString path50 = QStringLiteral("/home/robin/music/albums/morning-birds/track01.mp3");
        // The 50-character path keeps only its last 30 characters after the dots.
        QTest::newRow("50 characters") << path50 << "...bums/morning-birds/track01.mp3";
    }
    void songChoiceShowsShortenedPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        // Guards the row data: both paths must have the lengths their row names give.
        QCOMPARE(path.size() == 12 || path.size() == 50, true);
        MainWindow &form = makeForm();
        chooseSong(path);
        QCOMPARE(khtest::DialogAnswerer::fileDialogsShown(), 1);
        QCOMPARE(form.alarmEngine()->songFile(), path);
        QCOMPARE(controls(form).fileLabel->text(), shown);
        QVERIFY(form.alarmEngine()->isArmed());
        // Choosing a song plays nothing and keeps the window armed; the player reports 6, the same
        // value it gives after Reset.
        QCOMPARE(form.alarmEngine()->player()->playState(), 6);
    }

    void cancelledChoiceKeepsTheSong()
    {
        MainWindow &form = makeForm();
        // A cancelled first choice leaves no song and keeps the "No file Selected" label.
        khtest::DialogAnswerer::setNextFileName(QString());
        controls(form).addButton->click();
        QCOMPARE(form.alarmEngine()->songFile(), QString());
        QCOMPARE(controls(form).fileLabel->text(), QStringLiteral("No file Selected"));
        chooseSong(m_song);
        khtest::DialogAnswerer::setNextFileName(QString());
        // A cancelled later choice keeps the song chosen before it.
        controls(form).addButton->click();
        QCOMPARE(form.alarmEngine()->songFile(), m_song);
        QVERIFY(controls(form).fileLabel->text().endsWith(QStringLiteral("song.wav")));
    }

    // Choosing a song while the alarm sounds leaves the player on the current song, still
    // reporting 2 as when sounding. After Reset, the next midnight plays the new choice.
    void choiceWhileSoundingPlaysAtNextAlarm()
    {
        MainWindow &form = makeForm();
        chooseSong(m_song);
        tickAt(at(0, 0, 1));
        QCOMPARE(form.alarmEngine()->player()->url(), m_song);
        const QString other = m_dir.filePath(QStringLiteral("other.wav"));
        QVERIFY(dawntest::writeWav(other, 1.0));
        chooseSong(other);
        QCOMPARE(form.alarmEngine()->player()->url(), m_song);
        QCOMPARE(form.alarmEngine()->player()->playState(), 2);
        controls(form).stopButton->click();
        tickAt(at(0, 0, 1, 15));
        QCOMPARE(form.alarmEngine()->player()->url(), other);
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
        QCOMPARE(form.alarmEngine()->player()->url(), m_song);
        // Snoozing at 0:00:01 silences the player, reporting 6 as after Reset, and empties the
        // band. The label shows the end time in minutes, 12:10 AM.
        QVERIFY(form.alarmEngine()->snooze());
        QVERIFY(controls(form).snoozeLabel->isVisible());
        QCOMPARE(controls(form).snoozeLabel->text(), QStringLiteral("Snoozed until 12:10 AM"));
        QCOMPARE(form.alarmEngine()->player()->playState(), 6);
        QCOMPARE(controls(form).band->widthUnits(), 0.0);
        const QString other = m_dir.filePath(QStringLiteral("other.wav"));
        QVERIFY(dawntest::writeWav(other, 1.0));
        chooseSong(other);
        // Ten minutes after the alarm sounded at 0:00:01 is 0:10:01; 0:10:00 is still too early.
        tickAt(at(0, 10, 0));
        QVERIFY(!form.alarmEngine()->isSounding());
        tickAt(at(0, 10, 1));
        QVERIFY(form.alarmEngine()->isSounding());
        // The snoozed alarm replays the song it first played, not the one chosen meanwhile, and
        // its label is hidden again.
        QCOMPARE(form.alarmEngine()->player()->url(), m_song);
        QVERIFY(controls(form).snoozeLabel->isHidden());

        QVERIFY(form.alarmEngine()->snooze());
        // Reset during the second snooze cancels it, so the snooze's end time passes in silence.
        controls(form).stopButton->click();
        QVERIFY(controls(form).snoozeLabel->isHidden());
        tickAt(at(0, 20, 1));
        tickAt(at(0, 20, 2));
        QVERIFY(!form.alarmEngine()->isSounding());
        // The next alarm plays the song chosen last.
        tickAt(at(0, 0, 1, 15));
        QCOMPARE(form.alarmEngine()->player()->url(), other);
    }

    void resetBeforeAnyAlarm()
    {
        MainWindow &form = makeForm();
        setLists("5", "45", "PM");
        controls(form).stopButton->click();
        QCOMPARE(controls(form).alarmHour->currentText() + controls(form).alarmMinute->currentText() + controls(form).alarmMarker->currentText(), QStringLiteral("1200AM"));
        QVERIFY(form.alarmEngine()->isArmed());
        QCOMPARE(form.alarmEngine()->player()->playState(), 6);
        QVERIFY(controls(form).band->isHidden());
        QVERIFY(!form.alarmEngine()->bandTimer()->isActive());
    }

    void resetSilencesAndKeepsTheSong()
    {
        MainWindow &form = makeForm();
        form.show();
        chooseSong(m_song);
        setLists("6", "00", "AM");
        tickAt(at(6, 0, 0));
        // Waits for the player to actually be playing.
        QTRY_VERIFY(form.alarmEngine()->player()->currentPosition() > 0);
        // The band grows only once the song's length is known.
        double duration = 0;
        QTRY_VERIFY(form.alarmEngine()->player()->currentMediaDuration(&duration) && duration > 0);
        // One manual band tick after the song's length is known gives the band a width above 0.
        form.alarmEngine()->bandTimerTick();
        QVERIFY(controls(form).band->widthUnits() > 0);
        controls(form).stopButton->click();
        QCOMPARE(form.alarmEngine()->player()->playState(), 6);
        QVERIFY(!form.alarmEngine()->bandTimer()->isActive());
        // After Reset, the band timer stops and the width returns to 0, but the band stays
        // visible. Before any alarm it was hidden instead.
        QCOMPARE(controls(form).band->widthUnits(), 0.0);
        QVERIFY(controls(form).band->isVisible());
        QCOMPARE(form.alarmEngine()->songFile(), m_song);
        QVERIFY(controls(form).fileLabel->text().endsWith(QStringLiteral("song.wav")));
        // Reset also restores the lists to 12:00 AM and re-arms, while the chosen song and its
        // label stay.
        QCOMPARE(controls(form).alarmHour->currentText() + controls(form).alarmMinute->currentText() + controls(form).alarmMarker->currentText(), QStringLiteral("1200AM"));
        QVERIFY(form.alarmEngine()->isArmed());
    }

    void bandGrowsByTheSongsLengthEachSecond()
    {
        MainWindow &form = makeForm();
        form.show();
        chooseSong(m_song);
        tickAt(at(0, 0, 0));
        QCOMPARE(controls(form).band->widthUnits(), 0.0);
        double duration = 0;
        QTRY_VERIFY(form.alarmEngine()->player()->currentMediaDuration(&duration) && duration > 0);
        QVERIFY(qAbs(duration - 4.0) < 0.05);
        // Each band tick adds the window's frame width in units divided by the song's length in
        // seconds. With a frame of 6000 units and a 4-second song, that is 1500 per tick, so the
        // band spans the frame after 4 ticks.
        const double step = kh::units(form.frameGeometry().width()) / duration;
        form.alarmEngine()->bandTimerTick();
        QCOMPARE(controls(form).band->widthUnits(), step);
        form.alarmEngine()->bandTimerTick();
        QCOMPARE(controls(form).band->widthUnits(), 2 * step);
        // The width in pixels is the width in units divided by kUnitsPerPixel, rounded to the
        // nearest whole pixel.
        QCOMPARE(controls(form).band->width(), int(std::lround(2 * step / kh::kUnitsPerPixel)));
        // It goes on past the right edge until Reset.
        for (int i = 0; i < 6; ++i)
            form.alarmEngine()->bandTimerTick();
        // After 8 ticks, the band is twice the frame width.
        QVERIFY(controls(form).band->widthUnits() > kh::units(form.frameGeometry().width()));
        // Growing the band never changes the volume.
        QCOMPARE(form.alarmEngine()->player()->volume(), 50);
    }

    void bandDrawsMergePenNot()
    {
        MainWindow &form = makeForm();
        form.show();
        controls(form).fileLabel->setText(QString());
        controls(form).band->setWidthUnits(3000);
        controls(form).band->show();
        const QImage image = form.grab().toImage();
        QVERIFY(!image.isNull());
        const QPoint inside = controls(form).band->geometry().center();
        const QColor face = form.palette().color(QPalette::Window);
        // Inside the band, each pixel is the face colour combined through Band::mergePenNot.
        QCOMPARE(image.pixelColor(inside), Band::mergePenNot(face));
        const QColor navyOverBlack = Band::mergePenNot(Qt::black);
        // Fixed points of the combination: black gives white, and white gives 0, 0, 128.
        QCOMPARE(navyOverBlack, QColor(255, 255, 255));
        const QColor navyOverWhite = Band::mergePenNot(Qt::white);
        QCOMPARE(navyOverWhite, QColor(0, 0, 128));
        // Right of the band the face shows unchanged.
        QCOMPARE(image.pixelColor(controls(form).band->geometry().right() + 20, inside.y()), face);
    }

    // With no song chosen, midnight sounds the alarm tone, and the player reports 2 as with a
    // song. The band is shown but stays at width 0 through a band tick. Reset stops the tone, and
    // the player reports 6 again.
    void noSongSoundsTheAlarmTone()
    {
        MainWindow &form = makeForm();
        tickAt(at(0, 0, 0));
        QCOMPARE(m_sounded->count(), 1);
        QVERIFY(form.alarmEngine()->player()->isAlarmTone());
        QCOMPARE(form.alarmEngine()->player()->playState(), 2);
        QVERIFY(!controls(form).band->isHidden());
        form.alarmEngine()->bandTimerTick();
        QCOMPARE(controls(form).band->widthUnits(), 0.0);
        QTRY_VERIFY(form.alarmEngine()->player()->currentPosition() > 0);
        controls(form).stopButton->click();
        QVERIFY(!form.alarmEngine()->player()->isAlarmTone());
        QCOMPARE(form.alarmEngine()->player()->playState(), 6);
    }

    // Three songs that cannot be played: a file that is never created, text saved under an audio
    // name, and a WAV with no sound in it.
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
        // An empty byte array means no file is written, which produces the missing case.
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        MainWindow &form = makeForm();
        chooseSong(path);
        tickAt(at(0, 0, 0));
        // Waited for rather than checked at once, since the switch to the tone may come after the
        // tick returns.
        QTRY_VERIFY(form.alarmEngine()->player()->isAlarmTone());
        QTRY_COMPARE(form.alarmEngine()->player()->playState(), 2);
    }
};

QTEST_MAIN(TestDawnbell)
#include "tst_dawnbell.moc"
