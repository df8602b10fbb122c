// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/audio/OutputLevel.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <memory>

using kh::OutputLevel;

namespace {

// Volumes as pactl and volume sliders show them: percent of the sink's
// normal (100 %) volume, which the server keeps as 65536.
int raw(int percent)
{
    return percent * 65536 / 100; // as pactl reads "N%"
}

struct Sink {
    bool muted = false;
    QList<int> volume; // raw, per channel
};

bool pactl(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("pactl"), args) == 0;
}

QString pactlOutput(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

Sink readSink(const QString &name = QStringLiteral("nullsink"))
{
    Sink sink;
    sink.muted = pactlOutput({"get-sink-mute", name}).contains(QLatin1String("yes"));
    // "Volume: front-left: 3277 /   5% / -78.02 dB,   front-right: ..."
    static const QRegularExpression value(QStringLiteral("(\\d+) /\\s+\\d+%"));
    auto it = value.globalMatch(pactlOutput({"get-sink-volume", name}));
    while (it.hasNext())
        sink.volume << it.next().captured(1).toInt();
    return sink;
}

void setSink(bool muted, int left, int right, const QString &name = QStringLiteral("nullsink"))
{
    QVERIFY(pactl({"set-sink-volume", name, QString::number(raw(left)), QString::number(raw(right))}));
    QVERIFY(pactl({"set-sink-mute", name, muted ? "1" : "0"}));
}

// Root mean square of signed 16-bit samples.
double rms(const QByteArray &pcm)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    if (n == 0)
        return -1;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / n) / 32768.0;
}

QString stateFile(const QString &owner)
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/kestrelholm/output-level-" + owner;
}

} // namespace

// Raising a muted or turned-down output for an alarm and putting the user's
// setting back, against a real PulseAudio server with a null sink, private
// to this test; the sink is read back with pactl as a user would see it.
class TestOutputLevel : public QObject
{
    Q_OBJECT
public:
    bool serverUp = false;

private slots:
    void init()
    {
        if (!serverUp)
            QSKIP("needs pulseaudio");
        qunsetenv("PULSE_SERVER");
    }

    void raisesAndRestores_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<int>("raisedLeft");
        QTest::addColumn<int>("raisedRight");
        QTest::newRow("muted") << true << 100 << 100 << true << 100 << 100;
        QTest::newRow("5 %") << false << 5 << 5 << true << 50 << 50;
        QTest::newRow("0 %") << false << 0 << 0 << true << 50 << 50;
        QTest::newRow("muted at 5 %") << true << 5 << 5 << true << 50 << 50;
        QTest::newRow("muted at 80 %") << true << 80 << 80 << true << 80 << 80;
        QTest::newRow("80 %") << false << 80 << 80 << false << 80 << 80;
        QTest::newRow("exactly half") << false << 50 << 50 << false << 50 << 50;
        // The balance the user set stays: the louder side goes to half.
        QTest::newRow("10 % and 5 %") << false << 10 << 5 << true << 50 << 25;
        QTest::newRow("one side at 60 %") << false << 60 << 5 << false << 60 << 5;
    }

    void raisesAndRestores()
    {
        QFETCH(bool, muted);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(bool, changes);
        QFETCH(int, raisedLeft);
        QFETCH(int, raisedRight);
        setSink(muted, left, right);
        const Sink before = readSink();

        OutputLevel level;
        std::string error = "stale";
        QCOMPARE(level.raiseForAlarm({}, &error), changes);
        QCOMPARE(QString::fromStdString(error), QString());
        QCOMPARE(level.isRaised(), changes);
        const Sink during = readSink();
        QCOMPARE(during.muted, false);
        QCOMPARE(during.volume.size(), 2);
        // Within a tenth of a percent: scaling the balance rounds.
        QVERIFY2(std::abs(during.volume[0] - raw(raisedLeft)) <= 66, qPrintable(QString::number(during.volume[0])));
        QVERIFY2(std::abs(during.volume[1] - raw(raisedRight)) <= 66, qPrintable(QString::number(during.volume[1])));

        level.restore();
        QVERIFY(!level.isRaised());
        const Sink after = readSink();
        QCOMPARE(after.muted, before.muted);
        QCOMPARE(after.volume, before.volume);
    }

    // Whatever the user changed while the alarm rang stays as the user left it;
    // what the user did not touch goes back.
    void leavesWhatTheUserChanged_data()
    {
        QTest::addColumn<QStringList>("userDoes");
        QTest::addColumn<bool>("mutedAfter");
        QTest::addColumn<int>("volumeAfter");
        QTest::newRow("turned it to 30 %") << QStringList{"set-sink-volume", "nullsink", "30%"} << true << 30;
        QTest::newRow("turned it to 100 %") << QStringList{"set-sink-volume", "nullsink", "100%"} << true << 100;
        QTest::newRow("muted it") << QStringList{"set-sink-mute", "nullsink", "1"} << true << 5;
    }

    void leavesWhatTheUserChanged()
    {
        QFETCH(QStringList, userDoes);
        QFETCH(bool, mutedAfter);
        QFETCH(int, volumeAfter);
        setSink(true, 5, 5);
        OutputLevel level;
        QVERIFY(level.raiseForAlarm({}));
        QVERIFY(pactl(userDoes));
        level.restore();
        const Sink after = readSink();
        QCOMPARE(after.muted, mutedAfter);
        QCOMPARE(after.volume, (QList<int>{raw(volumeAfter), raw(volumeAfter)}));
    }

    void actsOnTheNamedSink()
    {
        const QString module = pactlOutput({"load-module", "module-null-sink", "sink_name=othersink"}).trimmed();
        QVERIFY(!module.isEmpty());
        const auto unload = qScopeGuard([&] { pactl({"unload-module", module}); });
        setSink(false, 80, 80);
        setSink(true, 5, 5, QStringLiteral("othersink"));
        OutputLevel level;
        QVERIFY(level.raiseForAlarm("othersink"));
        QCOMPARE(readSink(QStringLiteral("othersink")).muted, false);
        QCOMPARE(readSink(QStringLiteral("othersink")).volume, (QList<int>{raw(50), raw(50)}));
        QCOMPARE(readSink().volume, (QList<int>{raw(80), raw(80)}));
        level.restore();
        QCOMPARE(readSink(QStringLiteral("othersink")).muted, true);
        QCOMPARE(readSink(QStringLiteral("othersink")).volume, (QList<int>{raw(5), raw(5)}));
    }

    void missingSinkIsAnError()
    {
        setSink(true, 5, 5);
        OutputLevel level;
        std::string error;
        QVERIFY(!level.raiseForAlarm("no-such-sink", &error));
        QVERIFY2(QString::fromStdString(error).contains("no-such-sink"), error.c_str());
        QVERIFY(!level.isRaised());
        QCOMPARE(readSink().muted, true);
    }

    // A server that is not there, and one that takes the connection but never
    // answers (frozen): each gives up with an error within about a second.
    void unreachableServerIsAnErrorSoon_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("nothing there") << false;
        QTest::newRow("never answers") << true;
    }

    void unreachableServerIsAnErrorSoon()
    {
        QFETCH(bool, listening);
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("native"));
        QLocalServer frozen;
        if (listening)
            QVERIFY(frozen.listen(socket));
        qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
        OutputLevel level;
        std::string error;
        QElapsedTimer t;
        t.start();
        QVERIFY(!level.raiseForAlarm({}, &error));
        QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!error.empty());
        QVERIFY(!level.isRaised());
    }

    // The server gone when the alarm is silenced: the saved setting is kept,
    // and a later restore puts it back.
    void restoreRetriesAfterTheServerWasAway()
    {
        setSink(true, 5, 5);
        OutputLevel level;
        QVERIFY(level.raiseForAlarm({}));
        QTemporaryDir dir;
        qputenv("PULSE_SERVER", ("unix:" + dir.filePath("none")).toLocal8Bit());
        level.restore();
        QVERIFY(level.isRaised());
        qunsetenv("PULSE_SERVER");
        level.restore();
        QVERIFY(!level.isRaised());
        QCOMPARE(readSink().muted, true);
        QCOMPARE(readSink().volume, (QList<int>{raw(5), raw(5)}));
    }

    void restoreWithoutRaiseChangesNothing()
    {
        setSink(true, 5, 5);
        OutputLevel level;
        QVERIFY(pactl({"set-sink-mute", "nullsink", "0"}));
        level.restore();
        QCOMPARE(readSink().muted, false);
    }

    // A helper killed mid-alarm takes its memory with it: one started in its
    // place (same owner) puts back what the first saved, by the same rule
    // (a setting the user changed since stays).
    void restoresWhatAnotherObjectSaved_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QStringList>("userDoes"); // between raise and restore; empty: nothing
        QTest::addColumn<bool>("mutedAfter");
        QTest::addColumn<int>("volumeAfter");
        QTest::newRow("muted") << true << 100 << QStringList() << true << 100;
        QTest::newRow("muted at 5 %") << true << 5 << QStringList() << true << 5;
        QTest::newRow("5 %") << false << 5 << QStringList() << false << 5;
        QTest::newRow("user turned it up") << true << 5 << QStringList{"set-sink-volume", "nullsink", "70%"} << true
                                           << 70;
    }

    void restoresWhatAnotherObjectSaved()
    {
        QFETCH(bool, muted);
        QFETCH(int, volume);
        QFETCH(QStringList, userDoes);
        QFETCH(bool, mutedAfter);
        QFETCH(int, volumeAfter);
        setSink(muted, volume, volume);
        {
            OutputLevel killed("owner-1");
            QVERIFY(killed.raiseForAlarm({}));
        }
        QCOMPARE(readSink().muted, false);
        if (!userDoes.isEmpty())
            QVERIFY(pactl(userDoes));
        // Another owner's object does not touch it.
        OutputLevel other("owner-2");
        other.restore();
        QCOMPARE(readSink().muted, false);

        OutputLevel fresh("owner-1");
        // Started for the same alarm, it finds the output loud and keeps the saved setting.
        QVERIFY(!fresh.raiseForAlarm({}));
        QVERIFY(fresh.isRaised());
        fresh.restore();
        QVERIFY(!fresh.isRaised());
        QCOMPARE(readSink().muted, mutedAfter);
        QCOMPARE(readSink().volume, (QList<int>{raw(volumeAfter), raw(volumeAfter)}));
        QVERIFY(!QFile::exists(stateFile("owner-1")));

        // Nothing is left to put back twice.
        setSink(true, 5, 5);
        OutputLevel later("owner-1");
        QVERIFY(pactl({"set-sink-mute", "nullsink", "0"}));
        later.restore();
        QCOMPARE(readSink().muted, false);
    }

    // A state file that is not one of ours, or is damaged, is ignored and removed.
    void badStateFileIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02\xff garbage\n", 12);
        QTest::newRow("cut short") << QByteArray("kestrelholm-output-level 1\nsink nullsink\nunmuted 1\n");
        QTest::newRow("too many channels")
            << QByteArray("kestrelholm-output-level 1\nsink nullsink\nunmuted 1\nraised 1\nuser 99 1 1\nours 2 1 1\n");
        QTest::newRow("volume out of range") << QByteArray(
            "kestrelholm-output-level 1\nsink nullsink\nunmuted 1\nraised 1\nuser 2 -5 99999999999\nours 2 32768 32768\n");
        QTest::newRow("trailing junk") << QByteArray(
            "kestrelholm-output-level 1\nsink nullsink\nunmuted 1\nraised 0\nuser 2 3277 3277\nours 2 0 0\nmore\n");
        QTest::newRow("huge") << QByteArray("kestrelholm-output-level 1\nsink nullsink\n") + QByteArray(100000, 'x');
    }

    void badStateFileIsIgnored()
    {
        QFETCH(QByteArray, content);
        setSink(false, 80, 80);
        OutputLevel prepare("owner-bad"); // makes the folder
        QFile file(stateFile("owner-bad"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();

        OutputLevel level("owner-bad");
        level.restore();
        QVERIFY(!level.isRaised());
        QCOMPARE(readSink().muted, false);
        QCOMPARE(readSink().volume, (QList<int>{raw(80), raw(80)}));
        QVERIFY(!QFile::exists(stateFile("owner-bad")));
    }

    // A link put in place of the file is not followed, and its target is not changed.
    void stateFileLinkIsNotFollowed()
    {
        setSink(false, 80, 80);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("target");
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("kestrelholm-output-level 1\nsink nullsink\nunmuted 1\nraised 0\nuser 2 3277 3277\nours 2 0 0\n");
        t.close();
        OutputLevel prepare("owner-link");
        QVERIFY(QFile::link(target, stateFile("owner-link")));
        OutputLevel level("owner-link");
        level.restore();
        QCOMPARE(readSink().muted, false);
        QVERIFY(QFile::exists(target));
    }

    // What a user hears: a tone played into the muted sink records as
    // silence on its monitor, and as sound once the output is raised.
    void toneIsHeardOnceRaised()
    {
        QTemporaryDir dir;
        const QString tone = dir.filePath(QStringLiteral("tone.wav"));
        if (QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", "-b", "16", tone,
                                                      "synth", "20", "sine", "440", "vol", "0.35"}) != 0)
            QSKIP("needs sox");
        setSink(true, 5, 5);
        QProcess record;
        record.start(QStringLiteral("parec"), {"--device=nullsink.monitor", "--latency-msec=20", "--raw",
                                               "--format=s16le", "--channels=1", "--rate=8000"});
        QVERIFY(record.waitForStarted());
        QProcess play;
        play.start(QStringLiteral("paplay"), {"--device=nullsink", tone});
        QVERIFY(play.waitForStarted());
        // The recording starts late: take half a second once it flows.
        QByteArray muted;
        QTRY_VERIFY_WITH_TIMEOUT((muted += record.readAllStandardOutput()).size() >= 8000, 10000);
        OutputLevel level;
        QVERIFY(level.raiseForAlarm({}));
        // What was under way before the raise drains within the stream's latency.
        QTest::qWait(300);
        record.readAllStandardOutput();
        QByteArray raised;
        QTRY_VERIFY_WITH_TIMEOUT((raised += record.readAllStandardOutput()).size() >= 8000, 10000);
        level.restore();
        play.kill();
        record.kill();
        play.waitForFinished();
        record.waitForFinished();
        QVERIFY2(rms(muted.right(8000)) < 1e-4, qPrintable(QString::number(rms(muted.right(8000)))));
        QVERIFY2(rms(raised.left(8000)) > 0.01, qPrintable(QString::number(rms(raised.left(8000)))));
    }
};

int main(int argc, char *argv[])
{
    // The server's socket lives in a runtime folder of this test's own.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qunsetenv("PULSE_SERVER");

    QCoreApplication app(argc, argv);
    std::unique_ptr<QProcess> server;
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    bool up = false;
    if (!pulseaudio.isEmpty()) {
        server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->start(pulseaudio, {"--daemonize=no", "--exit-idle-time=-1", "-n",
                                   "--load=module-null-sink sink_name=nullsink rate=44100",
                                   "--load=module-native-protocol-unix"});
        QElapsedTimer t;
        t.start();
        while (!up && t.elapsed() < 10000 && server->state() != QProcess::NotRunning) {
            QProcess info;
            info.start(QStringLiteral("pactl"), {"info"});
            up = info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
            if (!up)
                QThread::msleep(50);
        }
    }

    TestOutputLevel test;
    test.serverUp = up;
    const int result = QTest::qExec(&test, argc, argv);
    if (server && server->state() != QProcess::NotRunning) {
        server->terminate();
        server->waitForFinished(5000);
    }
    return result;
}

#include "tst_OutputLevel.moc"
