/*
 * Builds the 16-bit mono samples of a sine tone in memory, then writes them to a file as a
 * little-endian RIFF/WAVE with one fmt chunk and one data chunk. Returns false if the file cannot
 * be opened or the stream fails.
 */
#pragma once

#include <QDataStream>
#include <QFile>
#include <QString>

#include <cmath>

namespace dawntest {

// A short sine WAV, 16-bit mono, for the real media backend to play.
inline bool writeWav(const QString &path, double seconds, double hz = 440, int rate = 8000)
{
    // For example, 0.4 s at 8000 Hz gives 3200 samples, or 6400 bytes.
    const int n = int(seconds * rate);
    QByteArray pcm;
    pcm.reserve(n * 2);
    for (int i = 0; i < n; ++i) {
        const auto s = qint16(std::lround(12000.0 * std::sin(2 * 3.14159265358979 * hz * i / rate)));
        // Low byte first, as WAV PCM requires.
        pcm.append(char(s & 0xff));
        pcm.append(char((s >> 8) & 0xff));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the samples.
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    // The fields are chunk size 16, PCM format, one channel, sample rate, byte rate (rate × 2),
    // block align 2 and 16 bits.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), pcm.size());
    return out.status() == QDataStream::Ok;
}

} // namespace dawntest
