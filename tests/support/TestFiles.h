// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace khtest {

// Exactly these bytes, or false.
bool writeBytes(const QString &path, const QByteArray &bytes);
// The file's bytes; "<missing>" when it cannot be read.
QByteArray readBytes(const QString &path);
// A real, short 16-bit mono WAV of a sine tone, for the real media backend
// to play; the path, or empty when it could not be written.
QString writeWav(const QString &path, double seconds, double hz = 440, double amplitude = 0.25,
                 int rate = 22050);

} // namespace khtest
