// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerreel's picture switch with a 24-megapixel JPEG on a 1920 x 1080
// screen: the tick that puts the picture up, and the decoding done ahead of
// it at screen size (upright, and a phone's portrait photo that must be
// turned); beside feh loading and showing the same file full
// screen in the same run, and the least any decoder of the file needs. The
// live show's longest event-loop stall beside an idle event loop's and
// beside what the machine charges for touching a screenful of idle memory,
// which event took longest, how long the show itself ran in it, and each
// switch's own time. Then the show itself, run for real on a 1920 x 1080 X
// server: its CPU between switches and its peak memory.
#include "ProcessStats.h"
#include "TimedApplication.h"
#include "XServer.h"

#include "glimmerreel/PictureLoader.h"
#include "glimmerreel/SaverSettings.h"
#include "glimmerreel/SlideShow.h"

#include "common/core/SettingsStore.h"
#include "common/jpeg/ExifOrientation.h"
#include "common/jpeg/JpegFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <unistd.h>
#include <vector>

using khbench::TimedApplication;
using khbench::XServer;
using khbench::cpuTicks;
using khbench::statusField;

namespace {

constexpr QSize kScreen(1920, 1080);
constexpr QSize kPhoto(6000, 4000);
constexpr int kRounds = 5;

QString g_report;

void say(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
    g_report += line + QLatin1Char('\n');
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msecs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// A photograph-like picture: soft shapes and fine noise, so the JPEG is as
// costly to decode as a real one of its size.
bool makePhoto(const QString &path, quint32 seed)
{
    QImage image(kPhoto, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    image.fill(QColor::fromHsv(int(seed * 40 % 360), 120, 200));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 400; ++i) {
            painter.setBrush(QColor::fromHsv(random.bounded(360), 150, 40 + random.bounded(200), 160));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(random.bounded(kPhoto.width()), random.bounded(kPhoto.height())),
                                60 + random.bounded(600), 60 + random.bounded(600));
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] ^= random.generate() & 0x0f0f0f;
    }
    return image.save(path, "JPEG", 90);
}

// `from` with an Exif segment that gives `orientation`, as a phone writes
// a photo taken upright: the pixels stay as stored.
bool writeWithOrientation(const QString &from, const QString &to, int orientation)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray jpeg = in.readAll();
    const QByteArray app1 = QByteArray::fromHex("ffe10022" "457869660000" "4d4d002a00000008" "0001"
                                                "011200030000000100")
        + char(orientation) + QByteArray::fromHex("0000" "00000000");
    return out.write(jpeg.left(2) + app1 + jpeg.mid(2)) == jpeg.size() + app1.size();
}

// feh's wall time to load a file and show it full screen, then quit.
double fehShows(const XServer &x, const QString &file)
{
    QProcess feh;
    feh.setProcessEnvironment(x.environment());
    feh.setProcessChannelMode(QProcess::MergedChannels);
    return msecs([&] {
        feh.start(QStringLiteral("feh"), {QStringLiteral("-F"), QStringLiteral("-Z"), QStringLiteral("--on-last-slide"),
                                          QStringLiteral("quit"), QStringLiteral("-D"), QStringLiteral("0.001"), file});
        feh.waitForFinished(30000);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir work;
    const QString screenConfig = work.filePath(QStringLiteral("screen.json"));
    {
        QFile config(screenConfig);
        if (!config.open(QIODevice::WriteOnly))
            return 1;
        config.write(QStringLiteral(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": %1, "height": %2,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                         .arg(kScreen.width()).arg(kScreen.height()).toUtf8());
    }
    QByteArray platform = "offscreen:configfile=" + screenConfig.toLocal8Bit();
    std::vector<char *> args(argv, argv + argc);
    args.push_back(const_cast<char *>("-platform"));
    args.push_back(platform.data());
    int count = int(args.size());
    TimedApplication app(count, args.data());

    const QString pictures = work.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    const QString photo = pictures + QStringLiteral("/photo1.jpg");
    if (!makePhoto(photo, 1) || !makePhoto(pictures + QStringLiteral("/photo2.jpg"), 2))
        return 1;
    const QString tiny = work.filePath(QStringLiteral("tiny.jpg"));
    QImage(16, 16, QImage::Format_RGB32).save(tiny, "JPEG");
    say(QStringLiteral("picture: %1 x %2 JPEG, %3 MB; screen %4 x %5")
            .arg(kPhoto.width()).arg(kPhoto.height())
            .arg(QFileInfo(photo).size() / 1e6, 0, 'f', 1).arg(kScreen.width()).arg(kScreen.height()));

    // Decoding at screen size against decoding at full size.
    std::vector<double> scaled, full;
    QImage picture;
    for (int round = 0; round < kRounds; ++round) {
        scaled.push_back(msecs([&] { picture = glimmerreel::loadScaledPicture(photo, kScreen); }));
        full.push_back(msecs([&] { QImageReader(photo).read(); }));
    }
    say(QStringLiteral("decode ahead at screen size:   %1 ms (median of %2), %3 MB held")
            .arg(median(scaled), 0, 'f', 1).arg(kRounds).arg(picture.sizeInBytes() / 1e6, 0, 'f', 1));
    say(QStringLiteral("for contrast, full-size decode: %1 ms, %2 MB held")
            .arg(median(full), 0, 'f', 1).arg(qint64(kPhoto.width()) * kPhoto.height() * 4 / 1e6, 0, 'f', 1));
    // A portrait photo from a phone: the same pixels, stored on their side
    // with Exif orientation 6, decoded for the screen with its sides
    // swapped and turned after; and the turn alone, at screen size.
    const QString portrait = work.filePath(QStringLiteral("portrait.jpg"));
    if (!writeWithOrientation(photo, portrait, 6))
        return 1;
    std::vector<double> upright, turn;
    for (int round = 0; round < kRounds; ++round) {
        upright.push_back(msecs([&] { picture = glimmerreel::loadScaledPicture(portrait, kScreen); }));
        const QImage stored(kScreen.transposed(), QImage::Format_RGB32);
        turn.push_back(msecs([&] { kh::orientPicture(stored, 6); }));
    }
    say(QStringLiteral("a portrait photo (Exif orientation 6) at screen size: %1 ms, of which the turn %2 ms")
            .arg(median(upright), 0, 'f', 1).arg(median(turn), 0, 'f', 1));
    // What no decoder of this file gets below: every coefficient of the file
    // must be read whatever size comes out. At an eighth the transform is
    // all but free, so this is the reading alone.
    std::vector<double> floor;
    for (int round = 0; round < kRounds; ++round) {
        floor.push_back(msecs([&] {
            kh::JpegFile jpeg(photo);
            jpeg.readRows(1, [](const QRgb *) {});
        }));
    }
    say(QStringLiteral("the file's entropy decoding alone (decoded at an eighth, nothing kept): %1 ms")
            .arg(median(floor), 0, 'f', 1));

    // The switch itself: the tick of the real show window with the picture decoded ahead.
    kh::SettingsStore::setFolder(work.filePath(QStringLiteral("settings")));
    glimmerreel::SaverSettings::save(pictures, QStringLiteral("60"));
    std::vector<double> ticks, ahead;
    {
        glimmerreel::SlideShow show;
        show.showFullScreen();
        if (!QTest::qWaitForWindowExposed(&show))
            return 1;
        QCoreApplication::processEvents();
        auto *timer = show.findChild<QTimer *>(QStringLiteral("pictureTimer"));
        const auto ready = [&show] {
            while (!show.hasPictureReady())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        ready();
        for (int round = 0; round < kRounds; ++round) {
            ticks.push_back(msecs([&] { QMetaObject::invokeMethod(timer, "timeout"); }));
            // The next picture, decoded on the worker while the loop waits.
            ahead.push_back(msecs(ready));
        }
        say(QStringLiteral("show window %1 x %2: switch (tick) %3 ms; decoding the next one after it %4 ms")
                .arg(show.width()).arg(show.height())
                .arg(median(ticks), 0, 'f', 2).arg(median(ahead), 0, 'f', 1));
    }

    // For contrast, what this machine charges for touching a screenful of
    // memory that lay unused for a second, as a show's switch does: on a
    // virtual machine whose host reclaims idle guest memory, far more than
    // the copy itself.
    {
        std::vector<char> picture(size_t(kScreen.width()) * kScreen.height() * 4, 1);
        std::vector<char> screen(picture.size(), 2);
        std::vector<double> touches;
        constexpr int kTouches = 15;
        for (int round = 0; round < kTouches; ++round) {
            QThread::msleep(1000);
            touches.push_back(msecs([&] { std::copy(picture.begin(), picture.end(), screen.begin()); }));
        }
        const double warm = msecs([&] { std::copy(picture.begin(), picture.end(), screen.begin()); });
        say(QStringLiteral("copying a screenful (8 MB) left alone for a second, %1 times: median %2 ms, over 10 ms %3 "
                           "times, worst %4 ms; copied again at once: %5 ms")
                .arg(kTouches).arg(median(touches), 0, 'f', 1)
                .arg(std::count_if(touches.begin(), touches.end(), [](double ms) { return ms > 10; }))
                .arg(*std::max_element(touches.begin(), touches.end()), 0, 'f', 1).arg(warm, 0, 'f', 1));
    }

    // For contrast, the same measure of an event loop with nothing to do:
    // what the machine's other work costs a thread that wants to run.
    {
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        double longest = 0;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, (now - last) / 1e6);
            last = now;
        });
        turns.start(1);
        QTest::qWait(5000);
        say(QStringLiteral("an idle event loop, 5 s: longest gap %1 ms").arg(longest, 0, 'f', 1));
    }

    // The longest the event loop goes without a turn while the show runs,
    // switching every second, a new 24-megapixel picture each time.
    {
        glimmerreel::SaverSettings::save(pictures, QStringLiteral("1"));
        glimmerreel::SlideShow show;
        show.showFullScreen();
        if (!QTest::qWaitForWindowExposed(&show))
            return 1;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        std::vector<double> gaps;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gaps.push_back((now - last) / 1e6);
            last = now;
        });
        auto *timer1 = show.findChild<QTimer *>(QStringLiteral("pictureTimer"));
        int switches = 0;
        QObject::connect(timer1, &QTimer::timeout, [&] { ++switches; });
        app.timed = timer1;
        // Measured from the first switch on: start-up is no part of the show's rhythm.
        QSignalSpy first(timer1, &QTimer::timeout);
        first.wait(3000);
        switches = 0;
        last = clock.nsecsElapsed();
        turns.start(1);
        app.recording = true;
        QTest::qWait(10500);
        app.recording = false;
        std::sort(gaps.begin(), gaps.end());
        say(QStringLiteral("live show switching every second, 10 s (%1 switches): longest event-loop stall %2 ms "
                           "(goal: under 10), 99th percentile %3 ms")
                .arg(switches).arg(gaps.back(), 0, 'f', 1).arg(gaps[gaps.size() * 99 / 100], 0, 'f', 1));
        // The show's own share of that: the longest time one event took to handle.
        // Wall time against the thread's own running time tells the show's
        // work from waiting for a core the machine gave to others.
        say(QStringLiteral("  of that, the show's own work: the longest single event %1 ms (event type %2), of which it "
                           "ran %3 ms; the most any event ran: %4 ms")
                .arg(app.longest, 0, 'f', 1).arg(app.what).arg(app.longestWorked, 0, 'f', 1).arg(app.mostWork, 0, 'f', 1));
        if (!app.ticks.empty()) {
            say(QStringLiteral("  the switches themselves (the picture timer's tick, the new picture drawn): median %1 ms, worst %2 ms")
                    .arg(median(app.ticks), 0, 'f', 1).arg(*std::max_element(app.ticks.begin(), app.ticks.end()), 0, 'f', 1));
        }
    }

    XServer x;
    if (!x.start(kScreen)) {
        say(QStringLiteral("no Xvfb: feh and the live show not measured"));
    } else if (QStandardPaths::findExecutable(QStringLiteral("feh")).isEmpty()) {
        say(QStringLiteral("no feh on this machine: comparison not measured"));
    } else {
        std::vector<double> fehBig, fehTiny;
        for (int round = 0; round < kRounds; ++round) {
            fehTiny.push_back(fehShows(x, tiny));
            fehBig.push_back(fehShows(x, photo));
        }
        const double fehSwitch = median(fehBig) - median(fehTiny);
        const double ours = median(ticks) + median(ahead);
        say(QStringLiteral("feh -F -Z: %1 ms for this picture, %2 ms for a 16 x 16 one: %3 ms for the picture")
                .arg(median(fehBig), 0, 'f', 1).arg(median(fehTiny), 0, 'f', 1).arg(fehSwitch, 0, 'f', 1));
        say(QStringLiteral("ratio feh / glimmerreel, decode and show: %1 x (goal: 4 or more); feh / glimmerreel's switch on its tick: %2 x")
                .arg(fehSwitch / ours, 0, 'f', 1).arg(fehSwitch / median(ticks), 0, 'f', 0));
    }

    // The real program between switches, a picture every 3 seconds.
    const QString program = qEnvironmentVariable("KH_BIN") + QStringLiteral("/glimmerreel.scr");
    if (QFile::exists(program) && x.environment().contains(QStringLiteral("DISPLAY"))) {
        QProcessEnvironment env = x.environment();
        const QString config = work.filePath(QStringLiteral("config"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        kh::SettingsStore::setFolder(config + QStringLiteral("/kestrelholm"));
        glimmerreel::SaverSettings::save(pictures, QStringLiteral("3"));
        QProcess show;
        show.setProcessEnvironment(env);
        show.start(program, {QStringLiteral("/s")});
        show.waitForStarted();
        QThread::msleep(1500);
        const long hz = sysconf(_SC_CLK_TCK);
        std::vector<double> perSecond;
        const long long first = cpuTicks(show.processId());
        long long last = first;
        for (int second = 0; second < 12; ++second) {
            QThread::msleep(1000);
            const long long now = cpuTicks(show.processId());
            perSecond.push_back(100.0 * (now - last) / hz);
            last = now;
        }
        const double total = 100.0 * (last - first) / hz / 12;
        std::vector<double> sorted = perSecond;
        std::sort(sorted.begin(), sorted.end());
        say(QStringLiteral("live show, 12 s with a switch every 3 s: CPU %1 % on average; the quiet seconds %2 % "
                           "(median), the busiest second %3 %")
                .arg(total, 0, 'f', 1).arg(median(perSecond), 0, 'f', 1).arg(sorted.back(), 0, 'f', 1));
        say(QStringLiteral("live show peak memory (VmHWM): %1 (goal: under 70 MB)").arg(statusField(show.processId(), "VmHWM:")));
        show.terminate();
        show.waitForFinished();
        say(QStringLiteral("ended by SIGTERM: exit status %1").arg(show.exitCode()));
    }

    const QString out = qEnvironmentVariable("KH_BENCH_OUT");
    if (!out.isEmpty()) {
        QDir().mkpath(QFileInfo(out).path());
        QFile file(out);
        if (file.open(QIODevice::WriteOnly))
            file.write(g_report.toUtf8());
    }
    return 0;
}
