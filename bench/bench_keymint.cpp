// SPDX-License-Identifier: GPL-3.0-or-later
// keymint against the usual command-line generators: 1,000,000 characters
// from its generator alone and from a whole "Generate" click (generation,
// the box taking the text, laying it out and painting the window), beside
// `pwgen -s` and `openssl rand` producing the same number of characters.
#include "keymint/PasswordGenerator.h"
#include "keymint/PasswordWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// kCharacters sets the size of every job here: each generator call, the window's count field,
// pwgen's length argument, and openssl's byte count, which is halved because hex prints two digits
// per byte.
constexpr int kCharacters = 1000000;
// An odd count keeps the median a single measured time: the five sorted rounds give index 2.
constexpr int kRounds = 5;

// One row of the report; the name also serves as the key that find() matches by prefix further
// down.
struct Result {
    QString name;
    double median = 0; // milliseconds
    double best = 0;
    QString note;
};

// Runs `once` kRounds times and times each run in nanoseconds, converted to milliseconds. After
// sorting, times[size/2] is the median and front() is the best. For 12, 10, 15, 11, 30 ms the
// result is median 12 and best 10. The note is the one returned by the last round.
Result measure(const QString &name, const std::function<QString()> &once)
{
    std::vector<double> times;
    QString note;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        note = once();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {name, times[times.size() / 2], times.front(), note};
}

// A command's wall time, start-up included, as a user at a prompt sees it.
std::function<QString()> command(const QString &program, const QStringList &arguments)
{
    // Captures program and arguments by value, because the returned function outlives this call's
    // parameters. A run that takes over 120 s, or exits non-zero, gives the note "FAILED", but its
    // time still enters the rounds. The count uses trimmed standard output, so a trailing newline
    // is not counted.
    return [program, arguments] {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return QStringLiteral("FAILED");
        const QByteArray out = process.readAllStandardOutput().trimmed();
        return QStringLiteral("%1 characters").arg(out.size());
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<Result> results;

    const QList<QPair<QString, keymint::PasswordGenerator::CharSet>> sets = {
        {QStringLiteral("Letters And Numbers"), keymint::PasswordGenerator::LettersAndNumbers},
        {QStringLiteral("Letters Only"), keymint::PasswordGenerator::LettersOnly},
        {QStringLiteral("Numbers Only"), keymint::PasswordGenerator::NumbersOnly},
    };
    for (const auto &set : sets) {
        // `set` is captured by reference, which holds because measure calls the lambda before this
        // iteration ends. A new generator is made in every round, so its set-up is part of each
        // time.
        results << measure(QStringLiteral("keymint generator, ") + set.first, [&] {
            keymint::PasswordGenerator generator;
            QString text;
            generator.append(text, kCharacters, set.second);
            return QStringLiteral("%1 characters").arg(text.size());
        });
    }

    // The window is shown so that a click also pays for layout and painting. The three widgets are
    // looked up by their object names.
    keymint::PasswordWindow form;
    form.show();
    auto *count = form.findChild<QLineEdit *>(QStringLiteral("camount"));
    auto *box = form.findChild<QPlainTextEdit *>(QStringLiteral("password"));
    auto *generate = form.findChild<QPushButton *>(QStringLiteral("generateButton"));
    count->setText(QString::number(kCharacters));
    // Handles the pending show and layout events before the first timed round, so round one does
    // not carry them.
    QCoreApplication::processEvents();
    results << measure(QStringLiteral("keymint \"Generate\" click, shown"), [&] {
        box->clear(); // outside the question: the box is empty before each click
        QCoreApplication::processEvents();
        generate->click();
        // repaint() paints at once, inside the timed span; processEvents() then handles whatever
        // the click and the paint queued.
        form.repaint();
        QCoreApplication::processEvents();
        // The document's character count includes a final paragraph separator, hence the -1:
        // 1,000,001 reports as 1,000,000.
        return QStringLiteral("%1 characters").arg(box->document()->characterCount() - 1);
    });

    // An empty path means the tool is not on PATH. It is then not measured, and the ratio section
    // prints "not installed" for it.
    const QString pwgen = QStandardPaths::findExecutable(QStringLiteral("pwgen"));
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (!pwgen.isEmpty())
        results << measure(QStringLiteral("pwgen -s %1 1").arg(kCharacters),
                           command(pwgen, {QStringLiteral("-s"), QString::number(kCharacters), QStringLiteral("1")}));
    if (!openssl.isEmpty())
        results << measure(QStringLiteral("openssl rand -hex %1").arg(kCharacters / 2),
                           command(openssl, {QStringLiteral("rand"), QStringLiteral("-hex"), QString::number(kCharacters / 2)}));

    QString report;
    QTextStream out(&report);
    out << QStringLiteral("%1 characters each, median (best) of %2 rounds, wall time\n").arg(kCharacters).arg(kRounds);
    // A field width of -44 left-justifies the name in 44 columns; the times are right-aligned with
    // one decimal.
    for (const Result &r : results)
        out << QStringLiteral("  %1 %2 ms (%3 ms)  %4\n")
                   .arg(r.name, -44)
                   .arg(r.median, 9, 'f', 1)
                   .arg(r.best, 8, 'f', 1)
                   .arg(r.note);

    // Returns the first result whose name starts with the prefix. The pointer points into
    // `results`, which no longer changes after this point.
    auto find = [&](const QString &prefix) -> const Result * {
        for (const Result &r : results)
            if (r.name.startsWith(prefix))
                return &r;
        return nullptr;
    };
    // Both of these rows are always added above, so they are used below without a check.
    const Result *generator = find(QStringLiteral("keymint generator, Letters And Numbers"));
    const Result *click = find(QStringLiteral("keymint \"Generate\""));
    out << "Ratios of medians (keymint time / other time; below 1 means keymint is faster):\n";
    for (const QString &other : {QStringLiteral("pwgen"), QStringLiteral("openssl")}) {
        const Result *theirs = find(other);
        if (!theirs) {
            out << QStringLiteral("  %1 not installed\n").arg(other);
            continue;
        }
        // Ratios use medians. For example, a 20 ms generator against a 40 ms pwgen prints 0.500.
        out << QStringLiteral("  generator / %1: %2   click / %1: %3\n")
                   .arg(other)
                   .arg(generator->median / theirs->median, 0, 'f', 3)
                   .arg(click->median / theirs->median, 0, 'f', 3);
    }
    // The target is judged on the click's median, not its best round.
    out << QStringLiteral("Target: a click shows 1,000,000 characters within 1000 ms: %1\n")
               .arg(click->median <= 1000 ? QStringLiteral("met") : QStringLiteral("NOT met"));
    out.flush();

    QTextStream(stdout) << report;
    // When KH_BENCH_OUT is set, the same report is also written to that file; a file that cannot
    // be opened is skipped without a message.
    const QString file = qEnvironmentVariable("KH_BENCH_OUT");
    if (!file.isEmpty()) {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Text))
            f.write(report.toUtf8());
    }
    return 0;
}
