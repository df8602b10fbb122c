// SPDX-License-Identifier: GPL-3.0-or-later
// The typed-time parsers of both alarm clocks and the clock-text reader: a
// time they accept is one the clock can show, in exactly the clock's text.
#include "FuzzCheck.h"

#include "common/core/Clock.h"
#include "common/core/WakeWatch.h"
#include "dawn/AlarmRun.h"
#include "wakesong/dialogs/WakeTime.h"

#include <QDateTime>
#include <QTime>

namespace {
// Does the alarm watch ring for `wake` when the clock reads `time`?
bool ringsAt(const QString &wake, const QTime &time)
{
    kh::WakeWatch watch;
    const QDateTime at(QDate(2026, 12, 14), time, Qt::UTC);
    return watch.check(at, 0, wake).verdict == kh::WakeWatch::Verdict::Ring;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // hour NUL minute NUL second NUL marker
    const QByteArray input = fuzz::bytes(data, size);
    const QStringList f = fuzz::texts(input, 4);

    QString text;
    QString problem;
    if (wakesong::WakeTime::compose(f.at(0), f.at(1), f.at(2), f.at(3), &text, &problem)) {
        const QTime time = QTime::fromString(text, QStringLiteral("h:mm:ss AP"));
        FUZZ_CHECK(time.isValid() && kh::timeText(time) == text);
        FUZZ_CHECK(ringsAt(text, time));
    } else {
        FUZZ_CHECK(!problem.isEmpty());
    }

    // The whole input as a stored wake time.
    const QString stored = QString::fromUtf8(input);
    const QTime time = QTime::fromString(stored, QStringLiteral("h:mm:ss AP"));
    if (time.isValid() && ringsAt(stored, time))
        FUZZ_CHECK(kh::timeText(time) == stored);

    const dawn::AlarmRun::SetTime set = dawn::AlarmRun::parseSetTime(f.at(0), f.at(1), f.at(3));
    if (set.hourValid)
        FUZZ_CHECK(set.hour >= 1 && set.hour <= 12);
    if (set.minuteValid)
        FUZZ_CHECK(set.minute >= 0 && set.minute <= 59);
    if (set.markerValid)
        FUZZ_CHECK(set.marker == QLatin1String("AM") || set.marker == QLatin1String("PM"));
    return 0;
}
