/*
 * Builds the built-in alarm tone as PCM in memory: four beeps, each followed by a short
 * zero-volume stretch, then a longer one. It wraps the PCM as a WAV image, and file() writes that
 * image once into a temporary folder the process keeps.
 */
#include "AlarmTone.h"

#include "SafeFile.h"
#include "Wav.h"

#include <QTemporaryDir>

#include <memory>

namespace kh::AlarmTone {

namespace {
// One sample rate serves both the generated PCM and the WAV header, so the two must agree.
constexpr int kRate = 22050;
} // namespace

QByteArray wavBytes()
{
    QByteArray pcm;
    for (int beep = 0; beep < 4; ++beep) {
        appendSine(pcm, kRate, 880.0, 0.15, 0.7);
        appendSine(pcm, kRate, 0.0, 0.10, 0.0);
    }
    appendSine(pcm, kRate, 0.0, 0.60, 0.0);
    return wavFromPcm16(pcm, kRate);
}

QString file()
{
    // The folder is static so it lives until exit. A failed attempt leaves `path` empty, so the
    // next call tries again with a new folder.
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
