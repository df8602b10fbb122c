// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/wakesong/engine/EngineTestSupport.h"

#include "wakesong/engine/Playlist.h"

#include "common/audio/AttenuationPlayer.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

using namespace enginetest;
using wakesong::MainWindow;

// The alarm on the real media backend, playing real short files.
class TestSounding : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> m_box;
    QString m_a, m_b, m_c, m_missing, m_garbage;

    // Pins the fake clock to Monday 6:00:00, stores the fade level unless it is a null string (a
    // null string leaves nothing stored), and writes the playlist. It returns nullptr when the
    // playlist cannot be written; otherwise it returns a window that has already run load().
    std::unique_ptr<MainWindow> loaded(const QStringList &playlist, const QString &fade = QStringLiteral("0"))
    {
        kh::Clock::setNow(monday(6, 0, 0));
        if (!fade.isNull())
            Sandbox::storeFade(fade);
        if (!m_box->writePlaylist(playlist))
            return nullptr;
        auto form = std::make_unique<MainWindow>();
        form->load();
        return form;
    }

    // Every file the player starts, in order.
    static QStringList *recordStarts(MainWindow &form)
    {
        // The list lives on the heap and is deleted when the form is destroyed, so the pointer is
        // good only while the form lives. Only changes to play state 2 (playing) are recorded,
        // once per start, and the built-in tone is recorded as "tone" rather than by file name.
        auto *started = new QStringList;
        QObject::connect(form.player(), &kh::AttenuationPlayer::playStateChanged, &form,
                         [started, player = form.player()](int state) {
                             if (state == 2)
                                 started->append(player->isAlarmTone() ? QStringLiteral("tone") : player->fileName());
                         });
        // This connection has no context object, so it runs whenever the form is destroyed,
        // whichever test made it.
        QObject::connect(&form, &QObject::destroyed, [started] { delete started; });
        return started;
    }

    // Both helpers look the widgets up by object name and yield null if no child carries that
    // name.
    QTimer *fadeTimer(MainWindow &form) { return form.findChild<QTimer *>("fadeTimer"); }
    QProgressBar *fadeBar(MainWindow &form) { return form.findChild<QProgressBar *>("fadeBar"); }

private slots:
    void init()
    {
        // Runs before each test function and data row, so every test starts with a fresh sandbox
        // and freshly written files.
        m_box = std::make_unique<Sandbox>();
        // Three 0.4 s tones at different pitches, so a round of the list takes little more than a
        // second.
        m_a = writeWav(m_box->file("a.wav"), 0.4, 440);
        m_b = writeWav(m_box->file("b.wav"), 0.4, 660);
        m_c = writeWav(m_box->file("c.wav"), 0.4, 880);
        m_missing = m_box->file("gone.wav");
        m_garbage = m_box->file("garbage.mp3");
        // The garbage file is 4096 filler bytes with an audio extension, so it exists but cannot
        // be decoded; it tests a different failure than the missing path.
        QVERIFY(writeText(m_garbage, QByteArray(4096, '\x5a')));
    }
    // Drops the sandbox after each test.
    void cleanup() { m_box.reset(); }

    void playsTheListRoundAndRound()
    {
        // Four starts from a three-entry list prove the wrap: the fourth start must be the first
        // entry again.
        auto form = loaded({m_a, m_b, m_c});
        form->hide();
        QStringList *started = recordStarts(*form);
        auto *text = form->findChild<QLineEdit *>("currentFile");
        QStringList shownPaths;
        connect(form->player(), &kh::AttenuationPlayer::playStateChanged, this,
                [&](int state) { if (state == 2) shownPaths << text->text(); });
        form->alarmEngine()->startAlarm();
        QTRY_VERIFY_WITH_TIMEOUT(started->size() >= 4, 15000);
        QCOMPARE(shownPaths.mid(0, 4), started->mid(0, 4));
        QCOMPARE(started->mid(0, 4), (QStringList{m_a, m_b, m_c, m_a}));
        // The current-file box follows the selection, also while hidden.
        QCOMPARE(text->text(), form->alarmEngine()->playlist()->currentEntry());
    }

    // Nothing driven by hand: the clock runs on (faked, but moving with
    // real time), and the program's own timers find the wake time, start
    // the alarm and fade it in.
    void realTimersSoundAndFadeTheAlarm()
    {
        // The wake time is two seconds after the 6:00:00 that loaded() sets.
        Sandbox::storeDay("mon", "6:00:02 AM");
        auto form = loaded({m_a, m_b}, "-2000");
        QVERIFY(form);
        // The clock starts just past 6:00:00 and is advanced by 50 on every 50 ms of real time.
        // The program's own clock timer therefore meets the wake time after roughly 1.6 s of real
        // waiting.
        kh::Clock::setNow(monday(6, 0, 0, 400));
        QTimer running;
        connect(&running, &QTimer::timeout, this, [] { kh::Clock::advance(50); });
        running.start(50);
        QStringList *started = recordStarts(*form);
        QVERIFY(!form->alarmEngine()->isSounding());
        QTRY_VERIFY_WITH_TIMEOUT(form->alarmEngine()->isSounding(), 6000);
        QTRY_VERIFY_WITH_TIMEOUT(!started->isEmpty(), 3000);
        QCOMPARE(started->first(), m_a);
        // Volume only rises in fade steps from -2000, so passing -1900 means the fade timer has
        // fired by itself more than ten times.
        QTRY_VERIFY_WITH_TIMEOUT(form->player()->volume() > -1900, 3000);
        // The fade bar shows how far the fade has come: volume plus 2000. For example, a volume of
        // -1850 shows as 150.
        QCOMPARE(fadeBar(*form)->value(), form->player()->volume() + 2000);
    }

    void oneEntryRepeats()
    {
        // A one-entry list starts the same file again each time it ends; the alarm keeps sounding
        // rather than stopping.
        auto form = loaded({m_a});
        QStringList *started = recordStarts(*form);
        form->alarmEngine()->startAlarm();
        QTRY_VERIFY_WITH_TIMEOUT(started->size() >= 3, 15000);
        QCOMPARE(started->mid(0, 3), (QStringList{m_a, m_a, m_a}));
        QVERIFY(form->alarmEngine()->isSounding());
    }

    void badEntryIsPassedOverToTheNext_data()
    {
        QTest::addColumn<QString>("bad");
        // The two rows differ only in which bad path sits between the two playable entries.
        QTest::newRow("missing file") << "missing";
        QTest::newRow("undecodable file") << "garbage";
    }
    void badEntryIsPassedOverToTheNext()
    {
        QFETCH(QString, bad);
        const QString badPath = bad == "missing" ? m_missing : m_garbage;
        auto form = loaded({m_a, badPath, m_c});
        QStringList *started = recordStarts(*form);
        form->alarmEngine()->startAlarm();
        // Seeing m_a twice means the list has gone round once, past the bad entry and on through
        // m_c.
        QTRY_VERIFY_WITH_TIMEOUT(started->count(m_a) >= 2, 15000);
        QStringList heard = *started;
        // A start may or may not be recorded for the bad path itself. Removing it makes the
        // comparison hold either way.
        heard.removeAll(badPath);
        QCOMPARE(heard.mid(0, 3), (QStringList{m_a, m_c, m_a}));
        // While any entry plays, the built-in tone is never used.
        QVERIFY(!started->contains("tone"));
    }

    void badFirstEntryStartsWithTheSecond()
    {
        auto form = loaded({m_missing, m_b, m_c});
        QStringList *started = recordStarts(*form);
        form->alarmEngine()->startAlarm();
        // startAlarm marks the alarm as sounding at once, before the skip over the missing first
        // entry has been seen.
        QVERIFY(form->alarmEngine()->isSounding());
        QTRY_VERIFY_WITH_TIMEOUT(started->size() >= 2, 15000);
        QCOMPARE(started->mid(0, 2), (QStringList{m_b, m_c}));
    }

    void nothingPlayableSoundsTheBuiltInTone_data()
    {
        QTest::addColumn<QStringList>("playlist");
        QTest::newRow("empty list") << QStringList();
        QTest::newRow("one missing file") << QStringList{m_missing};
        // The third path is a missing file with a different name. The row thus has two missing
        // entries and one undecodable entry, and none is playable.
        QTest::newRow("missing and undecodable") << QStringList{m_missing, m_garbage, m_missing + "2"};
    }
    void nothingPlayableSoundsTheBuiltInTone()
    {
        QFETCH(QStringList, playlist);
        auto form = loaded(playlist);
        form->alarmEngine()->startAlarm();
        QVERIFY(form->alarmEngine()->isSounding());
        // Play state 2 is playing; the tone has replaced the playlist.
        QTRY_VERIFY_WITH_TIMEOUT(form->player()->isAlarmTone(), 5000);
        QCOMPARE(form->player()->playState(), 2);
        // It keeps sounding: the tone loops.
        QTest::qWait(1500);
        QVERIFY(form->player()->isAlarmTone());
        QCOMPARE(form->player()->playState(), 2);

        // Silenced, then the next alarm tries the playlist again.
        form->shutUp(Qt::black);
        QCOMPARE(form->player()->playState(), 0);
        // The fallback to the tone is per alarm: once a playable entry is added, the next
        // startAlarm plays it.
        form->alarmEngine()->playlist()->append(m_a);
        // Attached after silencing, so only the second alarm's starts are listed.
        QStringList *started = recordStarts(*form);
        form->alarmEngine()->startAlarm();
        QTRY_VERIFY_WITH_TIMEOUT(!started->isEmpty(), 5000);
        QCOMPARE(started->first(), m_a);
    }

    void toneStoppedFromTheEditorTriesTheListAgain()
    {
        auto form = loaded({m_missing});
        form->alarmEngine()->startAlarm();
        QTRY_VERIFY(form->player()->isAlarmTone());
        // The editor saves a playable list and stops the player.
        form->alarmEngine()->playlist()->setEntries({m_b});
        QStringList *started = recordStarts(*form);
        form->player()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!started->isEmpty(), 5000);
        QCOMPARE(started->first(), m_b);
    }

    void stoppingThePlayerSkipsToTheNextEntry()
    {
        // A 5 s file is still playing at the 200 ms stop, so the stop interrupts it rather than
        // racing its natural end.
        auto form = loaded({writeWav(m_box->file("long.wav"), 5.0), m_b});
        QStringList *started = recordStarts(*form);
        form->alarmEngine()->startAlarm();
        QTest::qWait(200);
        // While sounding, a stop acts as a skip to the next entry, not as silencing.
        form->player()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(started->size() >= 2, 5000);
        QCOMPARE(started->at(1), m_b);
        QVERIFY(form->alarmEngine()->isSounding());
    }

    void editorCloseWhileSoundingContinuesFromTheFirstEntry()
    {
        // The long second entry is still playing when the editor's close is simulated.
        const QString longB = writeWav(m_box->file("long-b.wav"), 5.0, 660);
        auto form = loaded({m_a, longB, m_c});
        QStringList *started = recordStarts(*form);
        form->alarmEngine()->startAlarm();
        QTRY_VERIFY_WITH_TIMEOUT(started->size() >= 2, 5000);
        QCOMPARE(started->at(1), longB);
        // What the editor's close does: stop, then refill the list unselected.
        form->player()->stop();
        // After the refill, the next start is the new list's first entry, m_c, not whatever
        // followed the old position.
        form->alarmEngine()->playlist()->setEntries({m_c, m_a});
        QTRY_VERIFY_WITH_TIMEOUT(started->size() >= 3, 5000);
        QCOMPARE(started->at(2), m_c);
        QVERIFY(form->alarmEngine()->isSounding());
    }

    void fadeGoesFromMinus2000ToFullIn200Steps()
    {
        auto form = loaded({m_a, m_b}, "-2000");
        form->alarmEngine()->startAlarm();
        QCOMPARE(form->player()->volume(), -2000);
        // 200 steps at 90 ms make the full fade last 18 s.
        QVERIFY(fadeTimer(*form)->isActive());
        QCOMPARE(fadeTimer(*form)->interval(), 90);
        // With the timer stopped, only the fadeStep calls below change the volume, so each level
        // can be checked exactly.
        fadeTimer(*form)->stop(); // stepped by hand below
        form->alarmEngine()->fadeStep();
        QCOMPARE(form->player()->volume(), -1990);
        QCOMPARE(fadeBar(*form)->value(), 10);
        QCOMPARE(fadeBar(*form)->toolTip(), QString("-1990"));
        for (int step = 2; step <= 200; ++step) {
            form->alarmEngine()->fadeStep();
            // Step n gives -2000 + 10n; for example, step 150 gives -500 and a bar value of 1500.
            QCOMPARE(form->player()->volume(), -2000 + 10 * step);
            QCOMPARE(fadeBar(*form)->value(), 10 * step);
        }
        QCOMPARE(form->player()->volume(), 0);
        QCOMPARE(fadeBar(*form)->value(), 2000);
        QCOMPARE(fadeBar(*form)->toolTip(), QString("0"));
        // One more step at full volume changes nothing and stops the timer.
        form->alarmEngine()->fadeStep();
        QCOMPARE(form->player()->volume(), 0);
        QVERIFY(!fadeTimer(*form)->isActive());
    }

    void handEditedStartLevelsEndAtFullVolume_data()
    {
        QTest::addColumn<QString>("fade");
        QTest::addColumn<QList<int>>("levels");
        // -25 climbs by 10 to -15 and -5, then ends at 0, not 5. A start above 0 is never lowered:
        // 300 stays 300.
        QTest::newRow("off the 10-step grid") << "-25" << QList<int>{-25, -15, -5, 0, 0};
        QTest::newRow("above full") << "300" << QList<int>{300, 300};
    }
    void handEditedStartLevelsEndAtFullVolume()
    {
        QFETCH(QString, fade);
        QFETCH(QList<int>, levels);
        auto form = loaded({m_a}, fade);
        form->alarmEngine()->startAlarm();
        fadeTimer(*form)->stop();
        // The first level is the one startAlarm sets; each further entry comes from one fadeStep,
        // so levels.size() - 1 steps are taken.
        QList<int> seen{form->player()->volume()};
        for (int i = 1; i < levels.size(); ++i) {
            form->alarmEngine()->fadeStep();
            seen << form->player()->volume();
        }
        QCOMPARE(seen, levels);
    }

    void fadeRunsByItselfEvery90ms()
    {
        // A 3 s file keeps playing while the fade runs.
        auto form = loaded({writeWav(m_box->file("long.wav"), 3.0)}, "-2000");
        form->alarmEngine()->startAlarm();
        // -1950 needs five steps, about 450 ms at 90 ms each.
        QTRY_VERIFY_WITH_TIMEOUT(form->player()->volume() >= -1950, 2000);
        QVERIFY(form->player()->volume() < 0);
        form->shutUp(Qt::black);
        // Silencing freezes the volume where the fade reached and stops the timer, as the 300 ms
        // wait then checks.
        const int stoppedAt = form->player()->volume();
        QTest::qWait(300);
        QCOMPARE(form->player()->volume(), stoppedAt);
        QVERIFY(!fadeTimer(*form)->isActive());
    }

    void fadeOffStartsAtFullVolume()
    {
        auto form = loaded({m_a}, "0");
        // A leftover volume is overwritten: a fade level of 0 starts the alarm at 0.
        form->player()->setVolume(-1200);
        form->alarmEngine()->startAlarm();
        QCOMPARE(form->player()->volume(), 0);
        QVERIFY(!fadeTimer(*form)->isActive());
        // With no fade, the bar reads 0 and has no tooltip.
        QCOMPARE(fadeBar(*form)->value(), 0);
        QVERIFY(fadeBar(*form)->toolTip().isEmpty());
    }

    void fadeLevelThatIsNotANumberPlaysTheFirstEntryAsItIs_data()
    {
        QTest::addColumn<QString>("fade");
        // The null row stores nothing, because loaded() skips storing a null fade. The last row
        // holds a number too large for a 32-bit int.
        QTest::newRow("never stored") << QString();
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "loud";
        QTest::newRow("beyond 32 bits") << "-99999999999";
    }
    void fadeLevelThatIsNotANumberPlaysTheFirstEntryAsItIs()
    {
        QFETCH(QString, fade);
        auto form = loaded({m_a, m_b}, fade);
        // The stored text is reported back exactly as stored, even when it is not a number.
        if (!fade.isNull())
            QCOMPARE(form->alarmEngine()->fadeStart(), fade);
        // With an unusable fade level the player's volume is left alone, so this -700 must survive
        // startAlarm.
        form->player()->setVolume(-700);
        QStringList *started = recordStarts(*form);
        form->alarmEngine()->startAlarm();
        // The first entry is selected and playing as soon as startAlarm returns, without waiting.
        QCOMPARE(form->alarmEngine()->playlist()->currentRow(), 0);
        QCOMPARE(form->player()->fileName(), m_a);
        QCOMPARE(form->player()->playState(), 2);
        QCOMPARE(form->player()->volume(), -700);
        QVERIFY(!fadeTimer(*form)->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(started->size() >= 2, 5000);
        QCOMPARE(started->at(1), m_b);
    }

    void optionsFadeClickReachesTheNextAlarm()
    {
        auto form = loaded({m_a}, "0");
        // The new start level is used by the next startAlarm without reloading the window.
        form->alarmEngine()->setFadeStart("-2000"); // as the options dialog's fade box does
        form->alarmEngine()->startAlarm();
        QCOMPARE(form->player()->volume(), -2000);
    }

    void wakeTimeFiresThePlaylistThroughTheClock()
    {
        Sandbox::storeDay("mon", "6:00:05 AM");
        auto form = loaded({m_a, m_b}, "-2000");
        QStringList *started = recordStarts(*form);
        for (int s = 1; s <= 5; ++s) {
            // One tick just past each second from 6:00:01 to 6:00:05; only the last one reaches
            // the 6:00:05 wake time.
            kh::Clock::setNow(monday(6, 0, s, 2));
            form->alarmEngine()->clockTick();
        }
        QVERIFY(form->alarmEngine()->isSounding());
        QTRY_VERIFY_WITH_TIMEOUT(started->size() >= 2, 5000);
        QCOMPARE(started->mid(0, 2), (QStringList{m_a, m_b}));
        // Above -2000 means the fade timer has stepped at least once while the starts were
        // awaited.
        QVERIFY(form->player()->volume() > -2000);
    }
};

QTEST_MAIN(TestSounding)
#include "tst_Sounding.moc"
