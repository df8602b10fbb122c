// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wav.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace kh {

QByteArray wavFromPcm16(const QByteArray &pcm, int rate, int channels)
{
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint16 blockAlign = quint16(2 * channels);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header (36 bytes), plus the samples; 1000 bytes of PCM give 1036.
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk holds size 16, format 1 (integer PCM), then the byte rate, which is rate times
    // blockAlign (22050 × 2 = 44100 for mono), and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(rate) << quint32(rate * blockAlign)
        << blockAlign << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), int(pcm.size()));
    return wav;
}

void appendSine(QByteArray &pcm, int rate, double hz, double seconds, double amplitude)
{
    constexpr double kPi = 3.14159265358979323846;
    const int n = int(seconds * rate);
    // The ramp is 5 ms in frames (22050 / 200 = 110), and at least 1 so the envelope never divides
    // by zero.
    const int ramp = qMax(1, rate / 200);
    pcm.reserve(pcm.size() + 2 * n);
    for (int i = 0; i < n; ++i) {
        double env = 1.0;
        if (i < ramp)
            env = double(i) / ramp;
        else if (i > n - ramp)
            env = double(n - i) / ramp;
        const auto s = qint16(std::lround(32767.0 * amplitude * env * std::sin(2 * kPi * hz * i / rate)));
        // Low byte first, the little-endian order that wavFromPcm16 writes into the header.
        pcm.append(char(s & 0xff));
        pcm.append(char((s >> 8) & 0xff));
    }
}

QByteArray sineWav(double seconds, double hz, double amplitude, int rate)
{
    QByteArray pcm;
    appendSine(pcm, rate, hz, seconds, amplitude);
    return wavFromPcm16(pcm, rate);
}

} // namespace kh
