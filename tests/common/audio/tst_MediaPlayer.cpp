// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/audio/AlarmTone.h"
#include "common/audio/AttenuationPlayer.h"
#include "common/audio/Wav.h"
#include "common/core/SafeFile.h"

#include "TestFiles.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>


using namespace kh;

using khtest::writeWav;

class TestMediaPlayer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_short;
    QString m_garbage;

private slots:
    void initTestCase()
    {
        // Checked for being non-empty here, because later tests rely on this file.
        m_short = writeWav(m_dir.filePath("short.wav"), 0.4);
        QVERIFY(!m_short.isEmpty());
        m_garbage = m_dir.filePath("garbage.mp3");
        QFile f(m_garbage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    }

    // Three paths that cannot be opened as media: a name that does not exist, a directory, and an
    // empty name.
    void missingFileFailsAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath("missing.mp3");
        QTest::newRow("folder") << m_dir.path();
        QTest::newRow("empty name") << QString();
    }
    void missingFileFailsAtOnce()
    {
        QFETCH(QString, path);
        AttenuationPlayer player;
        QString error;
        // The failure must come back at once from setFileName, with an error text, and not later
        // from playback.
        QVERIFY(!player.setFileName(path, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(player.playState(), 6);
        QVERIFY(!player.play());

        PercentPlayer percent;
        QVERIFY(!percent.setUrl(path, &error));
        double seconds = 0;
        QVERIFY(!percent.currentMediaDuration(&seconds));
    }

    void playsToTheEnd()
    {
        AttenuationPlayer player;
        QSignalSpy spy(&player, &AttenuationPlayer::playStateChanged);
        QVERIFY(player.setFileName(m_short));
        QCOMPARE(player.fileName(), m_short);
        // A file that loaded but has not played yet reads 0.
        QCOMPARE(player.playState(), 0);
        QVERIFY(player.play());
        QCOMPARE(player.playState(), 2);
        // The file lasts 0.4 s; the 10 s limit only allows for a slow backend.
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), 0, 10000);
        // The last playStateChanged signal must itself report the end.
        QCOMPARE(spy.last().first().toInt(), 0);
    }

    void stopEndsPlayback()
    {
        AttenuationPlayer player;
        QVERIFY(player.setAlarmTone());
        QVERIFY(player.play());
        // The wait lets playback actually start, so stop() acts on sound that is already under
        // way.
        QTest::qWait(300);
        QCOMPARE(player.playState(), 2);
        player.stop();
        QCOMPARE(player.playState(), 0);
    }

    void undecodableFileEndsSoon()
    {
        AttenuationPlayer player;
        QVERIFY(player.setFileName(m_garbage));
        player.play();
        // Either state is accepted; the only requirement is that playback does not hang.
        QTRY_VERIFY_WITH_TIMEOUT(player.playState() == 0 || player.playState() == 6, 10000);
    }

    // The volume is in hundredths of a decibel, so amplitude = 10^(volume/2000). For example,
    // -1000 gives 10^-0.5 ≈ 0.3162 and -1990 gives ≈ 0.1012. The value 100 reads back unchanged,
    // but its amplitude is clamped to 1.0.
    void volumeIsReadBackAsWritten_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<double>("amplitude");
        QTest::newRow("full") << 0 << 1.0;
        QTest::newRow("fade start") << -2000 << 0.1;
        QTest::newRow("half way") << -1000 << 0.3162;
        QTest::newRow("one step up") << -1990 << 0.1012;
        QTest::newRow("above full clamps") << 100 << 1.0;
    }
    void volumeIsReadBackAsWritten()
    {
        QFETCH(int, volume);
        QFETCH(double, amplitude);
        AttenuationPlayer player;
        player.setVolume(volume);
        QCOMPARE(player.volume(), volume);
        QVERIFY2(qAbs(player.engine().amplitude() - amplitude) < 0.001, qPrintable(QString::number(player.engine().amplitude())));
    }

    void alarmToneLoops()
    {
        // The tone must be real WAV data that is longer than 22050 bytes.
        const QByteArray wav = AlarmTone::wavBytes();
        QVERIFY(wav.startsWith("RIFF"));
        QVERIFY(wav.size() > 22050); // over half a second of sound
        AttenuationPlayer player;
        QVERIFY(player.setAlarmTone());
        QVERIFY(player.isAlarmTone());
        QVERIFY(player.play());
        // Longer than one cycle of the pattern: it must still be sounding.
        QTest::qWait(2500);
        QCOMPARE(player.playState(), 2);
        // A real file afterwards plays once, not looped.
        QVERIFY(player.setFileName(m_short));
        QVERIFY(!player.isAlarmTone());
        QVERIFY(player.play());
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), 0, 10000);
    }

    // The default volume is 50, which maps linearly to amplitude 0.5. setUrl() starts playback by
    // itself. The duration may first read 0 and only later settle near 0.4 s. setVolume() clamps
    // 150 to 100. After close() the state is 6 and there is no duration.
    void percentFace()
    {
        PercentPlayer player;
        QCOMPARE(player.volume(), 50);
        QVERIFY(qAbs(player.engine().amplitude() - 0.5) < 0.001);
        QVERIFY(player.setUrl(m_short));
        QCOMPARE(player.playState(), 2);
        double seconds = -1;
        QVERIFY(player.currentMediaDuration(&seconds));
        QVERIFY(seconds >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(player.currentMediaDuration(&seconds) && qAbs(seconds - 0.4) < 0.05, 10000);
        player.setVolume(150);
        QCOMPARE(player.volume(), 100);
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), 0, 10000);
        player.close();
        QCOMPARE(player.playState(), 6);
        QVERIFY(!player.currentMediaDuration(&seconds));
    }

    void percentFaceAlarmTone()
    {
        PercentPlayer player;
        // A single call both loads and starts the tone.
        QVERIFY(player.playAlarmTone());
        QCOMPARE(player.playState(), 2);
        QTest::qWait(300);
        player.stop();
        QCOMPARE(player.playState(), 0);
    }
};

QTEST_MAIN(TestMediaPlayer)
#include "tst_MediaPlayer.moc"
