// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm's walk over a playlist on a drive that is gone: how long from
// the start of a round to the one good song after 500, 2000 and 20000
// missing entries, and the longest the event loop goes unserved meanwhile
// (what a user clicking the tray menu would wait). Real media backend.
#include "common/audio/MediaEngine.h"
#include "common/audio/PlaylistWalker.h"
#include "common/audio/Wav.h"
#include "common/core/SafeFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRounds = 5;

struct Walk {
    double reached = 0; // ms to the good song
    double stall = 0;   // longest gap between 20 ms timer ticks, ms
};

Walk walkOnce(const QStringList &entries, const QString &good)
{
    kh::MediaEngine engine;
    QStringListModel list(entries);
    QItemSelectionModel position(&list);
    kh::PlaylistWalker walker(&engine, &position);
    QEventLoop loop;
    QElapsedTimer clock, since;
    Walk walk;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        walk.stall = std::max(walk.stall, since.nsecsElapsed() / 1e6);
        since.restart();
    });
    QObject::connect(&walker, &kh::PlaylistWalker::started, [&](bool tone) {
        if (!tone && engine.currentFile() == good) {
            walk.reached = clock.nsecsElapsed() / 1e6;
            walk.stall = std::max(walk.stall, since.nsecsElapsed() / 1e6);
            loop.quit();
        }
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    ticker.start();
    clock.start();
    since.start();
    walker.start(0);
    if (walk.reached == 0)
        loop.exec();
    walker.stop();
    return walk;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.wav"));
    if (!kh::writeFileAtomically(good, kh::sineWav(0.5, 440)))
        return 1;
    QString report;
    QTextStream out(&report);
    out << "playlist walk over missing entries to one good song (median of " << kRounds << " rounds)\n";
    for (int missing : {500, 2000, 20000}) {
        QStringList entries;
        for (int i = 0; i < missing; ++i)
            entries << dir.filePath(QStringLiteral("gone/Album %1/track %2.mp3").arg(i / 12).arg(i % 12 + 1));
        entries << good;
        std::vector<double> reached, stall;
        for (int round = 0; round < kRounds; ++round) {
            const Walk walk = walkOnce(entries, good);
            reached.push_back(walk.reached);
            stall.push_back(walk.stall);
        }
        std::sort(reached.begin(), reached.end());
        std::sort(stall.begin(), stall.end());
        out << QStringLiteral("  %1 missing: good song after %2 ms, longest stall %3 ms\n")
                   .arg(missing, 6)
                   .arg(reached[kRounds / 2], 0, 'f', 1)
                   .arg(stall[kRounds / 2], 0, 'f', 1);
    }
    out.flush();
    QTextStream(stdout) << report;
    QFile file(qEnvironmentVariable("KH_BENCH_OUT"));
    if (!file.fileName().isEmpty() && file.open(QIODevice::WriteOnly))
        file.write(report.toUtf8());
    return 0;
}
