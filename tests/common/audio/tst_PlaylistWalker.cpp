// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist walker on the real media backend, with the files a real disk
// holds in a playlist: a folder, a named pipe, an empty recording, a cut
// MP3 and a text file named .mp3 before one good song; and a long playlist
// on a drive that is gone.
#include "common/audio/MediaEngine.h"
#include "common/audio/PlaylistWalker.h"
#include "common/audio/Wav.h"
#include "common/core/SafeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QProcess>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QtTest>

using kh::MediaEngine;
using kh::PlaylistWalker;

namespace {

// What a loaded machine may add to a second.
constexpr int kSlackMs = 300;

// An MP3 cut off in its third frame: silent MPEG-1 layer III frames
// (128 kbit/s, 44.1 kHz), made with sox when it is there.
QByteArray cutMp3(const QString &scratch)
{
    QByteArray whole;
    const int made = QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"),
                                                                QStringLiteral("44100"), scratch, QStringLiteral("synth"),
                                                                QStringLiteral("2"), QStringLiteral("sine"), QStringLiteral("440")});
    QFile f(scratch);
    if (made == 0 && f.open(QIODevice::ReadOnly))
        whole = f.readAll();
    if (whole.size() < 2000) {
        whole.clear();
        for (int frame = 0; frame < 10; ++frame)
            whole += QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, '\0');
    }
    return whole.left(whole.size() / 2 - 7);
}

// Measures how long the event loop goes without serving a 20 ms timer: a
// window would stay frozen that long.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { mark(); });
        m_since.start();
        m_timer.start();
    }
    void mark()
    {
        m_longest = qMax(m_longest, m_since.restart());
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// A drive mounted at `mountPoint` that waits a while on every look and then
// fails, as a network drive whose server has gone (tests/common/audio/slow-drive.py
// on FUSE). Unmounted when it goes.
class SlowDrive
{
public:
    explicit SlowDrive(const QString &mountPoint)
        : m_mountPoint(mountPoint)
    {
        QDir().mkpath(mountPoint);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {qEnvironmentVariable("KH_SLOW_DRIVE"), mountPoint, QStringLiteral("-f")});
        for (int i = 0; i < 100 && !mounted() && m_process.state() != QProcess::NotRunning; ++i)
            QTest::qWait(50);
    }
    ~SlowDrive()
    {
        QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    bool mounted() const
    {
        return QProcess::execute(QStringLiteral("mountpoint"), {QStringLiteral("-q"), m_mountPoint}) == 0;
    }

private:
    QString m_mountPoint;
    QProcess m_process;
};

} // namespace

class TestPlaylistWalker : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_bad;
    QString m_good;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Songs in a folder of a drive that is no longer there.
    QStringList goneDrive(int count) const
    {
        QStringList songs;
        for (int i = 0; i < count; ++i)
            songs << path(QStringLiteral("gone/Music/Album %1/track %2.mp3").arg(i / 12).arg(i % 12 + 1));
        return songs;
    }

    struct Rig
    {
        MediaEngine engine;
        QStringListModel list;
        QItemSelectionModel position{&list};
        PlaylistWalker walker{&engine, &position};
        // What the walker handed to the player, in order ("<tone>" for the
        // tone), and when.
        QStringList started;
        QList<qint64> at;
        QElapsedTimer clock;

        explicit Rig(const QStringList &entries)
        {
            list.setStringList(entries);
            clock.start();
            QObject::connect(&walker, &PlaylistWalker::started, &walker, [this](bool tone) {
                started << (tone ? QStringLiteral("<tone>") : engine.currentFile());
                at << clock.elapsed();
            });
        }
    };

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.mp3")));
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path(QStringLiteral("pipe.mp3"))}), 0);
        QVERIFY(kh::writeFileAtomically(path(QStringLiteral("empty.wav")), kh::sineWav(0)));
        QVERIFY(kh::writeFileAtomically(path(QStringLiteral("cut.mp3")), cutMp3(path(QStringLiteral("whole.mp3")))));
        QVERIFY(kh::writeFileAtomically(path(QStringLiteral("text.mp3")),
                                        QByteArray("a shopping list, not a song\n").repeated(40)));
        m_bad = {path(QStringLiteral("folder.mp3")), path(QStringLiteral("pipe.mp3")), path(QStringLiteral("empty.wav")),
                 path(QStringLiteral("cut.mp3")), path(QStringLiteral("text.mp3"))};
        m_good = path(QStringLiteral("good.wav"));
        QVERIFY(kh::writeFileAtomically(m_good, kh::sineWav(0.6, 523)));
    }
    void cleanup() { m_dir.reset(); }

    // Every round reaches the good song, each bad entry is passed over
    // within a second of trying it, and the tone never sounds while the
    // playlist holds something playable.
    void badEntriesArePassedOverEveryRound()
    {
        Rig rig(m_bad + QStringList{m_good});
        rig.walker.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.started.count(m_good) >= 3, 30000);
        QVERIFY2(!rig.started.contains(QStringLiteral("<tone>")), qPrintable(rig.started.join(' ')));
        for (int i = 1; i < rig.started.size(); ++i) {
            if (rig.started.at(i - 1) != m_good)
                QVERIFY2(rig.at.at(i) - rig.at.at(i - 1) <= 1000 + kSlackMs,
                         qPrintable(QStringLiteral("%1 held the alarm for %2 ms")
                                        .arg(rig.started.at(i - 1))
                                        .arg(rig.at.at(i) - rig.at.at(i - 1))));
        }
        rig.walker.stop();
    }

    // The good song really plays: a failure reported late for the entry
    // before it is not held against it.
    void theGoodSongIsHeard_data()
    {
        QTest::addColumn<int>("before");
        const char *names[] = {"folder", "named pipe", "empty recording", "cut mp3", "text named mp3"};
        for (int i = 0; i < 5; ++i)
            QTest::newRow(names[i]) << i;
    }
    void theGoodSongIsHeard()
    {
        QFETCH(int, before);
        const QString bad = m_bad.at(before);
        for (int run = 0; run < 2; ++run) {
            Rig rig({bad, m_good});
            rig.walker.start(0);
            QTRY_VERIFY_WITH_TIMEOUT(rig.started.contains(m_good), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(rig.engine.positionSeconds() > 0.1, 5000);
            QCOMPARE(rig.engine.currentFile(), m_good);
            QVERIFY(!rig.started.contains(QStringLiteral("<tone>")));
            rig.walker.stop();
        }
    }

    // Nothing playable: the tone after one whole round, then the playlist
    // again from where the round began. (The cut MP3 plays its first half.)
    void toneAfterAWholeRoundThenThePlaylistAgain()
    {
        QStringList nothing = m_bad;
        nothing.removeAll(path(QStringLiteral("cut.mp3")));
        Rig rig(nothing);
        rig.walker.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.walker.isOnTone(), 8000);
        QCOMPARE(rig.started.count(QStringLiteral("<tone>")), 1);
        QCOMPARE(rig.started.last(), QStringLiteral("<tone>"));
        QCOMPARE(rig.engine.state(), MediaEngine::Playing);
        // A file turns up meanwhile (a drive mounted): the next round finds it.
        rig.list.setStringList(nothing + QStringList{m_good});
        QTRY_VERIFY_WITH_TIMEOUT(rig.started.contains(m_good), 20000);
        QCOMPARE(rig.started.count(QStringLiteral("<tone>")), 1);
        rig.walker.stop();
        QVERIFY(!rig.walker.isRunning());
    }

    // A playlist whose entries lie on a drive that is gone: the walk passes
    // over them without freezing the program, and reaches the good song at
    // the end in well under a second.
    void missingEntriesDoNotFreezeTheWalk_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("500") << 500;
        QTest::newRow("2000") << 2000;
    }
    void missingEntriesDoNotFreezeTheWalk()
    {
        QFETCH(int, missing);
        Rig rig(goneDrive(missing) + QStringList{m_good});
        StallMeter meter;
        QElapsedTimer took;
        took.start();
        rig.walker.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.started.contains(m_good), 60000);
        const qint64 reached = took.elapsed();
        meter.mark();
        qInfo("%d missing entries: the good song after %lld ms, longest stall %lld ms", missing, reached,
              meter.longest());
        QCOMPARE(rig.started, QStringList{m_good});
        QVERIFY2(reached < 1000, qPrintable(QStringLiteral("the good song came after %1 ms").arg(reached)));
        QVERIFY2(meter.longest() < 100 + kSlackMs,
                 qPrintable(QStringLiteral("the program froze for %1 ms").arg(meter.longest())));
        QCOMPARE(rig.position.currentIndex().row(), missing);
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine.positionSeconds() > 0.1, 5000);
        rig.walker.stop();
    }

    // Silencing while the walk goes over a gone drive ends it at once:
    // nothing starts afterwards, neither the song nor the tone.
    void stopEndsTheWalkAtOnce()
    {
        Rig rig(goneDrive(2000) + QStringList{m_good});
        StallMeter meter;
        QElapsedTimer served;
        served.start();
        rig.walker.start(0);
        // The user's click, the first thing the event loop serves.
        qint64 stoppedAfter = -1;
        QTimer::singleShot(0, &rig.walker, [&] {
            stoppedAfter = served.elapsed();
            rig.walker.stop();
        });
        QTRY_VERIFY(stoppedAfter >= 0);
        QVERIFY2(stoppedAfter < 100 + kSlackMs, qPrintable(QStringLiteral("the stop waited %1 ms").arg(stoppedAfter)));
        QVERIFY(!rig.walker.isRunning());
        QTest::qWait(1500);
        QVERIFY2(rig.started.isEmpty(), qPrintable(rig.started.join(' ')));
        QVERIFY(rig.engine.state() != MediaEngine::Playing);
        QVERIFY2(meter.longest() < 100 + kSlackMs,
                 qPrintable(QStringLiteral("the program froze for %1 ms").arg(meter.longest())));
    }

    // A gone drive and nothing else: the tone after the round, promptly.
    void onlyMissingEntriesGiveTheTone()
    {
        Rig rig(goneDrive(2000));
        StallMeter meter;
        QElapsedTimer took;
        took.start();
        rig.walker.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.walker.isOnTone(), 60000);
        const qint64 reached = took.elapsed();
        meter.mark();
        QCOMPARE(rig.started, QStringList{QStringLiteral("<tone>")});
        QVERIFY2(reached < 1000, qPrintable(QStringLiteral("the tone came after %1 ms").arg(reached)));
        QVERIFY2(meter.longest() < 100 + kSlackMs,
                 qPrintable(QStringLiteral("the program froze for %1 ms").arg(meter.longest())));
        QCOMPARE(rig.engine.state(), MediaEngine::Playing);
        rig.walker.stop();
    }

    // Entries on a network drive that takes two seconds to answer each look
    // and then fails: the program never waits on it, the tone fills the wait
    // within about a second, and the good song after them takes over.
    void slowDriveNeitherFreezesNorSilences()
    {
        SlowDrive drive(path(QStringLiteral("net")));
        if (!drive.mounted())
            QSKIP("No FUSE drive could be mounted here (needs fuse3, python3-fuse and /dev/fuse).");
        Rig rig({m_good, path(QStringLiteral("net/Music/one.mp3")), path(QStringLiteral("net/Music/two.mp3")), m_good});
        StallMeter meter;
        rig.walker.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.started.size() >= 3, 15000);
        meter.mark();
        qInfo("started %s at %s ms; longest stall %lld ms", qPrintable(rig.started.join(' ')),
              qPrintable([&] {
                  QStringList at;
                  for (qint64 t : rig.at)
                      at << QString::number(t);
                  return at.join(' ');
              }()),
              meter.longest());
        QCOMPARE(rig.started, (QStringList{m_good, QStringLiteral("<tone>"), m_good}));
        // The first song lasts 0.6 s; the tone follows within a second of its end.
        QVERIFY2(rig.at.at(1) < 600 + 1000 + kSlackMs, qPrintable(QString::number(rig.at.at(1))));
        // Two looks of two seconds each before the good song is found.
        QVERIFY(rig.at.at(2) >= 600 + 2 * 2000 - kSlackMs);
        QCOMPARE(rig.position.currentIndex().row(), 3);
        QVERIFY2(meter.longest() < 100 + kSlackMs,
                 qPrintable(QStringLiteral("the program froze for %1 ms").arg(meter.longest())));
        rig.walker.stop();
    }

    // Silenced while the search waits on such a drive: the silence holds,
    // and the search's late answer starts nothing.
    void stopWhileWaitingOnASlowDrive()
    {
        SlowDrive drive(path(QStringLiteral("net")));
        if (!drive.mounted())
            QSKIP("No FUSE drive could be mounted here (needs fuse3, python3-fuse and /dev/fuse).");
        Rig rig({m_good, path(QStringLiteral("net/Music/one.mp3")), path(QStringLiteral("net/Music/two.mp3")), m_good});
        StallMeter meter;
        rig.walker.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.started.size() == 2, 5000);
        QCOMPARE(rig.started.last(), QStringLiteral("<tone>"));
        QElapsedTimer took;
        took.start();
        rig.walker.stop();
        QVERIFY2(took.elapsed() < 50, qPrintable(QStringLiteral("the stop took %1 ms").arg(took.elapsed())));
        QCOMPARE(rig.engine.state(), MediaEngine::Stopped);
        QTest::qWait(5000);
        QCOMPARE(rig.started.size(), 2);
        QCOMPARE(rig.engine.state(), MediaEngine::Stopped);
        QVERIFY2(meter.longest() < 100 + kSlackMs,
                 qPrintable(QStringLiteral("the program froze for %1 ms").arg(meter.longest())));
    }

    void onceStopsAfterTheSongPlayed()
    {
        Rig rig({m_good});
        rig.walker.setMode(PlaylistWalker::Mode::Once);
        QSignalSpy finished(&rig.walker, &PlaylistWalker::finished);
        rig.walker.start(0);
        QVERIFY(finished.wait(5000));
        QTest::qWait(300);
        QCOMPARE(rig.started, QStringList{m_good});
        QCOMPARE(rig.engine.state(), MediaEngine::Stopped);
    }
};

QTEST_GUILESS_MAIN(TestPlaylistWalker)
#include "tst_PlaylistWalker.moc"
