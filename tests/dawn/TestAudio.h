// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestFiles.h"

#include "common/audio/Wav.h"
#include "common/core/SafeFile.h"

#include <QString>

namespace dawntest {

// A short sine WAV, 16-bit mono, for the real media backend to play.
inline bool writeWav(const QString &path, double seconds, double hz = 440, int rate = 8000)
{
    return !khtest::writeWav(path, seconds, hz, 0.37, rate).isEmpty();
}

} // namespace dawntest
