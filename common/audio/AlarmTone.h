// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace kh {

// The built-in alarm tone: a beeping pattern made in code, so an alarm can
// always sound, even when every file of a playlist is gone. The playback
// helper writes the same samples (ToneSamples) straight to the sound server.
namespace AlarmTone {

// One cycle of the pattern as a 16-bit mono WAV file image.
QByteArray wavBytes();

} // namespace AlarmTone

} // namespace kh
