// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace kh {

// The built-in alarm tone's samples in plain C++, so both the program (which
// writes it as a WAV file) and the playback helper (which writes it straight
// to the sound server) make the same beeps.
namespace ToneSamples {

constexpr int kRate = 22050;

// One cycle of the pattern, 16-bit mono at kRate: four short beeps at 880 Hz
// and a pause.
std::vector<int16_t> cycle();

} // namespace ToneSamples

} // namespace kh
