#include "AlarmTone.h"

#include "SafeFile.h"

#include <QDataStream>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace kh::AlarmTone {

namespace {
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

void appendTone(QByteArray &pcm, double hz, double seconds, double amplitude)
{
    const int n = int(seconds * kRate);
    const int ramp = kRate / 200; // 5 ms ramps keep the beeps free of clicks
    for (int i = 0; i < n; ++i) {
        double env = 1.0;
        if (i < ramp)
            env = double(i) / ramp;
        else if (i > n - ramp)
            env = double(n - i) / ramp;
        const auto s = qint16(std::lround(32767.0 * amplitude * env * std::sin(2 * kPi * hz * i / kRate)));
        pcm.append(char(s & 0xff));
        pcm.append(char((s >> 8) & 0xff));
    }
}
} // namespace

QByteArray wavBytes()
{
    QByteArray pcm;
    for (int beep = 0; beep < 4; ++beep) {
        appendTone(pcm, 880.0, 0.15, 0.7);
        appendTone(pcm, 0.0, 0.10, 0.0);
    }
    appendTone(pcm, 0.0, 0.60, 0.0);

    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), pcm.size());
    return wav;
}

QString file()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        return QString();
    const QString candidate = dir->filePath(QStringLiteral("alarm-tone.wav"));
    if (!writeFileAtomically(candidate, wavBytes()))
        return QString();
    path = candidate;
    return path;
}

} // namespace kh::AlarmTone
