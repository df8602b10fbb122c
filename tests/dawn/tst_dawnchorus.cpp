// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist build: load, the walk through real short files, passing over
// what cannot play, "stop", the fade and its check box, "Add Song" while
// the alarm sounds.
#include "TestAudio.h"

#include "dawn/AlarmEngine.h"
#include "dawn/Band.h"
#include "dawn/MainWindow.h"
#include "dawn/PlaylistFile.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/core/Clock.h"
#include "common/core/ProgramFolder.h"
#include "common/core/SecondTimer.h"
#include "common/widgets/ClickLabel.h"
#include "common/widgets/Layout.h"

#include "DialogAnswerer.h"
#include "WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace dawn;
using dawntest::controls;

namespace {
// Builds a test-clock time on a fixed month, defaulting to day 14; day 13 is the evening before,
// as fireAtMidnight uses it.
QDateTime at(int h, int m, int s = 0, int day = 14)
{
    return QDateTime(QDate(2026, 3, day), QTime(h, m, s));
}
} // namespace

class TestDawnchorus : public QObject
{
    Q_OBJECT
private:
    // A fresh temporary directory per test, which also serves as the program folder, so the songs
    // and the playlist file written by one test never reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_form;
    QStringList m_started; // the file of each start, in order
    // Kept so cleanup can cut the recording lambda loose before the window it reads from is
    // destroyed.
    QMetaObject::Connection m_watch;

    // A second call with the same name returns the existing file without rewriting it, even if
    // seconds or hz differ. Tests therefore give each length or pitch its own name.
    QString song(const QString &name, double seconds = 0.5, double hz = 440)
    {
        const QString path = m_dir->filePath(name);
        if (!QFile::exists(path))
            dawntest::writeWav(path, seconds, hz);
        return path;
    }
    // A WAV file that holds no sound at all.
    QString emptyRecording(const QString &name)
    {
        // Unlike song, this always rewrites the file, asking for zero seconds.
        const QString path = m_dir->filePath(name);
        dawntest::writeWav(path, 0);
        return path;
    }
    // The name is fixed, so every call returns the same path. In the "files that are no audio"
    // row, the first and last entries are one file. A failed open is ignored, and the path is
    // returned anyway.
    QString notAudio()
    {
        const QString path = m_dir->filePath(QStringLiteral("notes.mp3"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("these are not the sounds you are looking for\n").repeated(50));
        return path;
    }
    // A window with `entries` in its playlist file, its clock driven by the test.
    MainWindow &makeForm(const QStringList &entries)
    {
        // An empty list writes nothing, so the "empty playlist" row gets a window with no playlist
        // file from this test.
        if (!entries.isEmpty())
            PlaylistFile::writeEntries(PlaylistFile::filePath(), entries, nullptr);
        m_form = std::make_unique<MainWindow>(Edition::dawnchorus());
        // With the window's own clock timer stopped, alarm checks happen only through tickAt.
        // realTimersSoundAndFadeTheAlarm restarts the timer to test the unattended path.
        m_form->alarmEngine()->clockTimer()->stop();
        m_started.clear();
        // Each alarmSounded appends "<tone>" when the player is on the alarm tone, and the
        // player's url otherwise. m_started thus lists every start in order.
        m_watch = connect(m_form.get(), &MainWindow::alarmSounded, this, [this] {
            m_started << (m_form->alarmEngine()->player()->isAlarmTone() ? QStringLiteral("<tone>") : m_form->alarmEngine()->player()->url());
        });
        return *m_form;
    }
    void tickAt(const QDateTime &when)
    {
        // The fake time is set first, so the tick that follows sees exactly this moment.
        kh::Clock::setNow(when);
        m_form->alarmEngine()->clockTimerTick();
    }
    // The alarm at 12:00 AM, the preset.
    void fireAtMidnight()
    {
        // A tick at 23:59:59 on day 13 and one at 00:00:00 leave the alarm armed, because it
        // sounds only once the second reaches 1. The tick at 00:00:01 fires it and disarms it.
        tickAt(at(23, 59, 59, 13));
        tickAt(at(0, 0, 0));
        QVERIFY(m_form->alarmEngine()->isArmed());
        tickAt(at(0, 0, 1));
        QVERIFY(!m_form->alarmEngine()->isArmed());
    }

private slots:
    void initTestCase()
    {
        // The dialog answerer runs for the whole test run; cleanup only clears its queued answers
        // between tests.
        khtest::DialogAnswerer::start();
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Points the program folder at the test's directory, so PlaylistFile::filePath resolves
        // inside it for this test.
        kh::ProgramFolder::setPath(m_dir->path());
    }
    void cleanup()
    {
        // The lambda dereferences m_form, so it must be disconnected before the window is reset.
        // Otherwise a signal sent during destruction would reach it.
        disconnect(m_watch);
        m_form.reset();
        // Returns the clock to real time, so a faked time cannot leak into the next test.
        kh::Clock::reset();
        kh::ProgramFolder::setPath(QString());
        khtest::DialogAnswerer::clear();
    }

    void windowAtLoad()
    {
        // The long name forces the file label to cut the path down to its last 30 characters.
        const QString first = song(QStringLiteral("a-rather-long-name-for-the-first-song.wav"));
        MainWindow &form = makeForm({first, song("b.wav")});
        QCOMPARE(form.size(), kh::sizeUnits(6000, 6225));
        QCOMPARE(controls(form).addButton->text(), QStringLiteral("Add Song"));
        QCOMPARE(controls(form).stopButton->text(), QStringLiteral("stop"));
        QCOMPARE(controls(form).stopButton->geometry(), kh::rectUnits(4920, 2400, 975, 375));
        QCOMPARE(controls(form).fadeBox->text(), QStringLiteral("Fade In"));
        QCOMPARE(controls(form).fadeBox->geometry(), kh::rectUnits(2520, 2400, 1935, 375));
        QCOMPARE(controls(form).playlist->geometry(), kh::rectUnits(120, 3000, 5775, 3150));
        // The list font and geometry below pin the layout; a change to the window's measurements
        // shows up here first.
        QCOMPARE(controls(form).playlist->font().pointSizeF(), 9.75);
        QCOMPARE(controls(form).playlist->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("bottomRule")));
        // Before any alarm, the band has zero position and width and is hidden. It appears only
        // once sound starts, as nothingPlayableSoundsTheTone checks.
        QCOMPARE(controls(form).band->leftUnits(), 0.0);
        QCOMPARE(controls(form).band->widthUnits(), 0.0);
        QVERIFY(controls(form).band->isHidden());
        // The box starts clear although the fade is on.
        QVERIFY(!controls(form).fadeBox->isChecked());
        QVERIFY(form.alarmEngine()->fades());
        // The fade step of 1000 matches the fade timer interval checked in
        // fadeRisesOneStepPerTick.
        QCOMPARE(form.alarmEngine()->fadeStep(), qint16(1000));
        // Volume rests at 0 because the fade is on, even though the box is clear.
        QCOMPARE(form.alarmEngine()->player()->volume(), 0);
        QVERIFY(!form.alarmEngine()->fadeTimer()->isActive());
        QCOMPARE(controls(form).playlist->currentRow(), 0);
        QCOMPARE(form.alarmEngine()->songFile(), first);
        QCOMPARE(controls(form).fileLabel->text(), "..." + first.right(30));
        QCOMPARE(controls(form).alarmMinute->count(), 60);
    }

    void firesBetweenOneAndTwoSecondsIntoTheMinute()
    {
        MainWindow &form = makeForm({song("a.wav")});
        QSignalSpy sounded(&form, &MainWindow::alarmSounded);
        // 6:15 pm is 18:15. The tick at 18:15:00 stays silent and the one at 18:15:01 fires, the
        // same second-1 rule fireAtMidnight relies on.
        controls(form).alarmHour->setEditText(QStringLiteral("6"));
        controls(form).alarmMinute->setEditText(QStringLiteral("15"));
        controls(form).alarmMarker->setEditText(QStringLiteral("pm"));
        tickAt(at(18, 14, 59));
        tickAt(at(18, 15, 0));
        QCOMPARE(sounded.count(), 0);
        tickAt(at(18, 15, 1));
        QCOMPARE(sounded.count(), 1);
        QVERIFY(form.alarmEngine()->isSounding());
    }

    void playsTheEntriesInTurnRoundAndRound()
    {
        const QStringList entries = {song("1.wav", 0.5, 440), song("2.wav", 0.5, 550), song("3.wav", 0.5, 660)};
        MainWindow &form = makeForm(entries);
        form.show();
        fireAtMidnight();
        double duration = 0;
        // The band timer tick needs the backend to know the song's length first. Without this
        // wait, the width checked next could still be zero.
        QTRY_VERIFY(form.alarmEngine()->player()->currentMediaDuration(&duration) && duration > 0);
        form.alarmEngine()->bandTimerTick();
        const double width = controls(form).band->widthUnits();
        QVERIFY(width > 0);
        // Four starts cover three entries plus one wrap. The long timeout allows for real playback
        // of three half-second files.
        QTRY_VERIFY_WITH_TIMEOUT(m_started.size() >= 4, 10000);
        // The fourth start equals the first entry, which shows the walk wraps round rather than
        // stopping at the end.
        QCOMPARE(m_started.mid(0, 4), (QStringList{entries[0], entries[1], entries[2], entries[0]}));
        QCOMPARE(controls(form).playlist->currentRow(), 0);
        QCOMPARE(controls(form).fileLabel->text(), "..." + entries[0].right(30));
        // The band carries its width over from song to song.
        QVERIFY(controls(form).band->widthUnits() >= width);
    }

    // Nothing driven by hand: the clock runs on (faked, but moving with
    // real time) and the window's own timers fire the alarm at the preset
    // 12:00 AM and fade it in.
    void realTimersSoundAndFadeTheAlarm()
    {
        const QString only = song(QStringLiteral("only.wav"), 0.6);
        MainWindow &form = makeForm({only});
        // Starts 300 ms before midnight of day 14. The QTimer then moves the fake clock 50 ms for
        // every 50 ms of real time, so the window's own clock timer meets second 1 after about 1.3
        // s.
        kh::Clock::setNow(at(23, 59, 59, 13).addMSecs(300));
        QTimer running;
        connect(&running, &QTimer::timeout, this, [] { kh::Clock::advance(50); });
        running.start(50);
        form.alarmEngine()->clockTimer()->start();
        QTRY_VERIFY_WITH_TIMEOUT(!m_started.isEmpty(), 6000);
        QCOMPARE(m_started.first(), only);
        QVERIFY(form.alarmEngine()->isSounding());
        QVERIFY(form.alarmEngine()->fadeTimer()->isActive());
        // The fade timer, not the test, must raise the volume. The 3 s timeout allows for a few of
        // its 1000 ms ticks.
        QTRY_VERIFY_WITH_TIMEOUT(form.alarmEngine()->player()->volume() > 0, 3000);
    }

    void oneEntryPlaysAgain()
    {
        const QString only = song("only.wav", 0.4);
        makeForm({only});
        fireAtMidnight();
        // Three starts of a single entry show that the walk wraps back onto the same file each
        // time it ends.
        QTRY_VERIFY_WITH_TIMEOUT(m_started.size() >= 3, 10000);
        QCOMPARE(m_started.mid(0, 3), (QStringList{only, only, only}));
    }

    void unplayableEntriesArePassedOver()
    {
        const QString good1 = song("good1.wav", 0.4);
        const QString good2 = song("good2.wav", 0.4);
        const QString bad = notAudio();
        const QString empty = emptyRecording(QStringLiteral("empty.wav"));
        // The missing file and the blank entry never produce a start. The non-audio file and the
        // empty recording are started and then passed over. The walk then wraps to good1, skipping
        // gone.mp3 again.
        MainWindow &form = makeForm({m_dir->filePath("gone.mp3"), good1, bad, QString(), empty, good2});
        fireAtMidnight();
        QTRY_VERIFY_WITH_TIMEOUT(m_started.size() >= 5, 10000);
        QCOMPARE(m_started.mid(0, 5), (QStringList{good1, bad, empty, good2, good1}));
        QVERIFY(!form.alarmEngine()->player()->isAlarmTone());
    }

    // What a real disk can hold before the one good song: each is passed
    // over within about a second, and the good song plays every round
    // without the tone ever sounding.
    void badEntriesOnDiskNeverKeepTheGoodSongAway()
    {
        // A directory and a named pipe, both with audio-like names. The pipe needs the mkfifo
        // tool, and execute returns 0 only when it succeeds.
        const QString folder = m_dir->filePath(QStringLiteral("album.mp3"));
        QVERIFY(QDir().mkdir(folder));
        const QString pipe = m_dir->filePath(QStringLiteral("pipe.mp3"));
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {pipe}), 0);
        const QString good = song(QStringLiteral("good.wav"), 0.4);
        MainWindow &form = makeForm({folder, pipe, emptyRecording(QStringLiteral("empty.wav")), notAudio(), good});
        QElapsedTimer clock;
        clock.start();
        fireAtMidnight();
        QTRY_VERIFY_WITH_TIMEOUT(m_started.count(good) >= 3, 20000);
        QVERIFY(!m_started.contains(QStringLiteral("<tone>")));
        // Three rounds, each with at most two entries the backend must try.
        QVERIFY2(clock.elapsed() < 3 * (2 * 1000 + 400) + 2000, qPrintable(QString::number(clock.elapsed())));
        // Stopping here keeps the player from still walking the list when cleanup destroys the
        // window.
        controls(form).stopButton->click();
    }

    void nothingPlayableSoundsTheTone_data()
    {
        // kind selects the playlist: 0 writes none, 1 two missing files, 2 non-audio files around
        // a missing one, 3 two empty recordings.
        QTest::addColumn<int>("kind");
        QTest::newRow("empty playlist") << 0;
        QTest::newRow("missing files") << 1;
        QTest::newRow("files that are no audio") << 2;
        QTest::newRow("empty recordings") << 3;
    }
    void nothingPlayableSoundsTheTone()
    {
        QFETCH(int, kind);
        QStringList entries;
        if (kind == 1)
            entries = {m_dir->filePath("gone1.mp3"), m_dir->filePath("gone2.mp3")};
        if (kind == 2)
            entries = {notAudio(), m_dir->filePath("gone.mp3"), notAudio()};
        if (kind == 3)
            entries = {emptyRecording(QStringLiteral("e1.wav")), emptyRecording(QStringLiteral("e2.wav"))};
        MainWindow &form = makeForm(entries);
        // The first click ticks the box with the fade still on; the second clears it and turns the
        // fade off at full volume, as checkBoxRules shows. The tone is thus checked without a
        // fade.
        controls(form).fadeBox->click();
        controls(form).fadeBox->click(); // full volume
        fireAtMidnight();
        QTRY_VERIFY_WITH_TIMEOUT(form.alarmEngine()->player()->isAlarmTone(), 5000);
        QTRY_VERIFY(form.alarmEngine()->player()->currentPosition() > 0);
        QCOMPARE(form.alarmEngine()->player()->playState(), 2);
        QVERIFY(!controls(form).band->isHidden());
        // Each entry was tried once, not over and over.
        QVERIFY(m_started.size() <= entries.size() + 1);
        controls(form).stopButton->click();
        // Stop leaves the same play state that stopEndsThePlaylistAndRearms expects, and switches
        // the player off the tone.
        QCOMPARE(form.alarmEngine()->player()->playState(), 6);
        QVERIFY(!form.alarmEngine()->player()->isAlarmTone());
    }

    void stopEndsThePlaylistAndRearms()
    {
        const QStringList entries = {song("1.wav", 0.5), song("2.wav", 0.5)};
        MainWindow &form = makeForm(entries);
        fireAtMidnight();
        QTRY_VERIFY(form.alarmEngine()->player()->currentPosition() > 0);
        // Changing the hour before stop shows that stop resets all three fields to the 12:00 AM
        // preset, whatever they held.
        controls(form).alarmHour->setEditText(QStringLiteral("7"));
        controls(form).stopButton->click();
        QCOMPARE(controls(form).alarmHour->currentText() + controls(form).alarmMinute->currentText() + controls(form).alarmMarker->currentText(), QStringLiteral("1200AM"));
        QVERIFY(form.alarmEngine()->isArmed());
        QVERIFY(!form.alarmEngine()->bandTimer()->isActive());
        QCOMPARE(controls(form).band->widthUnits(), 0.0);
        QCOMPARE(form.alarmEngine()->player()->playState(), 6);
        QSignalSpy sounded(&form, &MainWindow::alarmSounded);
        // A real 1.5 s wait, during which the playlist must not start its next entry.
        QVERIFY(!sounded.wait(1500));
        // Re-armed at 12:00 AM inside the minute it fired in: not again now, but the next night.
        tickAt(at(0, 0, 30));
        QCOMPARE(sounded.count(), 0);
        tickAt(at(0, 0, 0, 15));
        tickAt(at(0, 0, 1, 15));
        QCOMPARE(sounded.count(), 1);
        QCOMPARE(form.alarmEngine()->player()->url(), entries[0]);
    }

    // Snoozed while the second entry plays: sound and band stop and the
    // window says until when; ten minutes later the playlist sounds again
    // from the entry the alarm started with, fading in from silence.
    // "stop" during a snooze calls it off.
    void snoozeSoundsThePlaylistAgainFromItsFirstEntry()
    {
        // The second entry lasts 3 s, so the snooze lands while it is still playing.
        const QStringList entries = {song("1.wav", 0.5, 440), song("2.wav", 3.0, 550), song("3.wav", 0.5, 660)};
        MainWindow &form = makeForm(entries);
        form.show();
        QVERIFY(controls(form).snoozeLabel->isHidden());
        fireAtMidnight();
        QTRY_VERIFY_WITH_TIMEOUT(m_started.size() >= 2, 10000);
        QCOMPARE(m_started.at(1), entries[1]);
        // One fade tick lifts the volume above 0, so the later check that sound resumes at 0
        // proves the snooze reset it.
        form.alarmEngine()->fadeTimerTick();
        QVERIFY(form.alarmEngine()->player()->volume() > 0);

        QVERIFY(form.alarmEngine()->snooze());
        QVERIFY(controls(form).snoozeLabel->isVisible());
        // The clock still reads 00:00:01, so ten minutes on gives 12:10 AM.
        QCOMPARE(controls(form).snoozeLabel->text(), QStringLiteral("Snoozed until 12:10 AM"));
        QCOMPARE(controls(form).band->widthUnits(), 0.0);
        QCOMPARE(form.alarmEngine()->player()->playState(), 6);
        QVERIFY(!form.alarmEngine()->fadeTimer()->isActive());
        QSignalSpy sounded(&form, &MainWindow::alarmSounded);
        QVERIFY(!sounded.wait(1200));

        // Cleared so that the first start after the snooze is at index 0.
        m_started.clear();
        // A snooze ends on the same second-1 rule as the alarm: silent at 00:10:00, sounding at
        // 00:10:01.
        tickAt(at(0, 10, 0));
        QVERIFY(!form.alarmEngine()->isSounding());
        tickAt(at(0, 10, 1));
        QVERIFY(form.alarmEngine()->isSounding());
        QCOMPARE(form.alarmEngine()->player()->volume(), 0);
        QCOMPARE(controls(form).band->heightUnits(), 0.0);
        QVERIFY(form.alarmEngine()->fadeTimer()->isActive());
        QVERIFY(controls(form).snoozeLabel->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(!m_started.isEmpty(), 5000);
        QCOMPARE(m_started.first(), entries[0]);
        QCOMPARE(controls(form).playlist->currentRow(), 0);

        QVERIFY(form.alarmEngine()->snooze());
        QVERIFY(controls(form).snoozeLabel->isVisible());
        controls(form).stopButton->click();
        QVERIFY(controls(form).snoozeLabel->isHidden());
        QVERIFY(form.alarmEngine()->isArmed());
        // A second snooze taken at 00:10:01 would end around 00:20:01. Silence at both ticks shows
        // stop called it off rather than only hiding the label.
        tickAt(at(0, 20, 1));
        tickAt(at(0, 20, 2));
        QVERIFY(!form.alarmEngine()->isSounding());
    }

    void clickedEntryLeadsWhenTheSongEnds()
    {
        const QStringList entries = {song("1.wav", 0.6), song("2.wav", 0.6), song("3.wav", 0.6)};
        MainWindow &form = makeForm(entries);
        fireAtMidnight();
        // Selecting a row during playback leaves the current song playing and only moves songFile.
        // The next start is the row after the selected one, entries[2].
        controls(form).playlist->setCurrentRow(1);
        QCOMPARE(form.alarmEngine()->player()->url(), entries[0]);
        QCOMPARE(form.alarmEngine()->songFile(), entries[1]);
        QTRY_VERIFY_WITH_TIMEOUT(m_started.size() >= 2, 5000);
        QCOMPARE(m_started.at(1), entries[2]);
    }

    void addSongWhileSounding()
    {
        const QStringList entries = {song("1.wav", 0.4), song("2.wav", 1.2)};
        MainWindow &form = makeForm(entries);
        // Selecting row 1 before the alarm makes it start with entries[1] rather than the first
        // entry.
        controls(form).playlist->setCurrentRow(1);
        fireAtMidnight();
        QCOMPARE(form.alarmEngine()->player()->url(), entries[1]);
        const QString added = song("added.wav", 0.4);
        khtest::DialogAnswerer::setNextFileName(added);
        // The answerer supplies the file name to the dialog Add Song opens. Adding neither
        // interrupts the song nor changes the player's url.
        controls(form).addButton->click();
        QCOMPARE(form.alarmEngine()->player()->url(), entries[1]);
        QCOMPARE(form.alarmEngine()->player()->playState(), 2);
        QCOMPARE(controls(form).playlist->currentRow(), 2);
        QFile dat(PlaylistFile::filePath());
        QVERIFY(dat.open(QIODevice::ReadOnly));
        // Each entry, the last included, ends with CRLF, in playlist order with the new song
        // appended.
        QCOMPARE(dat.readAll(), (entries[0] + "\r\n" + entries[1] + "\r\n" + added + "\r\n").toUtf8());
        // The new last entry is selected, so the walk wraps to the first.
        QTRY_VERIFY_WITH_TIMEOUT(m_started.size() >= 2, 5000);
        QCOMPARE(m_started.at(1), entries[0]);
    }

    void fadeRisesOneStepPerTick()
    {
        MainWindow &form = makeForm({song("long.wav", 3.0)});
        // The volume set here is overridden by the alarm, which starts the fade from 0.
        form.alarmEngine()->player()->setVolume(70);
        fireAtMidnight();
        QCOMPARE(form.alarmEngine()->player()->volume(), 0);
        QCOMPARE(controls(form).band->heightUnits(), 0.0);
        QVERIFY(form.alarmEngine()->fadeTimer()->isActive());
        QCOMPARE(form.alarmEngine()->fadeTimer()->interval(), 1000);
        // 120 ticks run past 100 to show the volume stops there; each tick adds exactly one. The
        // band height follows volume in proportion: 50 gives 247.5, half of the 495 reached at
        // 100.
        for (int tick = 1; tick <= 120; ++tick) {
            form.alarmEngine()->fadeTimerTick();
            QCOMPARE(form.alarmEngine()->player()->volume(), qMin(tick, 100));
            if (tick == 50)
                QVERIFY(qAbs(controls(form).band->heightUnits() - 247.5) < 1e-6);
            if (tick == 100)
                QVERIFY(qAbs(controls(form).band->heightUnits() - 495) < 1e-6);
        }
        QCOMPARE(controls(form).band->heightUnits(), Band::kFullHeight);
        QCOMPARE(controls(form).band->height(), kh::px(495));
    }

    void checkBoxRules()
    {
        MainWindow &form = makeForm({song("long.wav", 3.0)});
        // The first click ticks the box; the fade stays on.
        controls(form).fadeBox->click();
        QVERIFY(controls(form).fadeBox->isChecked());
        QVERIFY(form.alarmEngine()->fades());
        QCOMPARE(form.alarmEngine()->player()->volume(), 0);
        fireAtMidnight();
        // Thirty ticks from 0 give volume 30.
        for (int i = 0; i < 30; ++i)
            form.alarmEngine()->fadeTimerTick();
        QCOMPARE(form.alarmEngine()->player()->volume(), 30);
        // Clearing it mid-fade: full volume at once, and the fade stops.
        controls(form).fadeBox->click();
        QVERIFY(!form.alarmEngine()->fades());
        QCOMPARE(form.alarmEngine()->player()->volume(), 100);
        // The height is recorded so the following tick can show the band no longer moves once the
        // fade is off.
        const double height = controls(form).band->heightUnits();
        form.alarmEngine()->fadeTimerTick();
        QCOMPARE(form.alarmEngine()->player()->volume(), 100);
        QCOMPARE(controls(form).band->heightUnits(), height);
        // Ticking it again while it sounds starts the fade from 0.
        controls(form).fadeBox->click();
        QCOMPARE(form.alarmEngine()->player()->volume(), 0);
        // The fade restarts at 0, so two ticks give 2.
        form.alarmEngine()->fadeTimerTick();
        form.alarmEngine()->fadeTimerTick();
        QCOMPARE(form.alarmEngine()->player()->volume(), 2);
    }

    void fadeOffAtTheAlarmKeepsVolumeAndBand()
    {
        MainWindow &form = makeForm({song("long.wav", 3.0)});
        // Two clicks leave the fade off, which sets volume 100 at once, before any alarm.
        controls(form).fadeBox->click();
        controls(form).fadeBox->click();
        QCOMPARE(form.alarmEngine()->player()->volume(), 100);
        fireAtMidnight();
        QCOMPARE(form.alarmEngine()->player()->volume(), 100);
        // With the fade off, the alarm starts at full volume with a full-height band, and no fade
        // timer is started.
        QCOMPARE(controls(form).band->heightUnits(), Band::kFullHeight);
        QVERIFY(!form.alarmEngine()->fadeTimer()->isActive());
    }
};

QTEST_MAIN(TestDawnchorus)
#include "tst_dawnchorus.moc"
