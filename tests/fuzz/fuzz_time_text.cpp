// The typed-time parsers of both alarm clocks and the clock-text reader: a
// time they accept is one the clock can show, in exactly the clock's text.
#include "FuzzCheck.h"

#include "alarm/engine/WakeTrigger.h"
#include "alarm/options/WakeTime.h"
#include "alarm2/STAlarm.h"
#include "common/Clock.h"

#include <QTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // hour NUL minute NUL second NUL marker
    const QByteArray input = fuzz::bytes(data, size);
    const QStringList f = fuzz::texts(input, 4);

    QString text;
    QString problem;
    if (wakesong::WakeTime::compose(f.at(0), f.at(1), f.at(2), f.at(3), &text, &problem)) {
        QTime time;
        FUZZ_CHECK(wakesong::WakeTrigger::parse(text, &time));
        FUZZ_CHECK(kh::timeText(time) == text);
    } else {
        FUZZ_CHECK(!problem.isEmpty());
    }

    // The whole input as a stored wake time.
    QTime time;
    const QString stored = QString::fromUtf8(input);
    if (wakesong::WakeTrigger::parse(stored, &time))
        FUZZ_CHECK(time.isValid() && kh::timeText(time) == stored);

    const dawn::STAlarm::SetTime set = dawn::STAlarm::parseSetTime(f.at(0), f.at(1), f.at(3));
    if (set.hourValid)
        FUZZ_CHECK(set.hour >= 1 && set.hour <= 12);
    if (set.minuteValid)
        FUZZ_CHECK(set.minute >= 0 && set.minute <= 59);
    if (set.markerValid)
        FUZZ_CHECK(set.marker == QLatin1String("AM") || set.marker == QLatin1String("PM"));
    return 0;
}
