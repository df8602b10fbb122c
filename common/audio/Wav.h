// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace kh {

// A WAV file image of 16-bit little-endian PCM samples.
QByteArray wavFromPcm16(const QByteArray &pcm, int rate, int channels = 1);
// Appends `seconds` of a sine (hz 0 = silence) to 16-bit mono PCM, with 5 ms
// ramps at both ends so that joined pieces do not click.
void appendSine(QByteArray &pcm, int rate, double hz, double seconds, double amplitude);
// A whole mono WAV file of one sine tone.
QByteArray sineWav(double seconds, double hz = 440.0, double amplitude = 0.25, int rate = 22050);

} // namespace kh
