// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToneSamples.h"

#include <algorithm>
#include <cmath>

namespace kh::ToneSamples {

namespace {

// `seconds` of a sine (hz 0 = silence) with 5 ms ramps at both ends, so the
// joined pieces do not click.
void appendSine(std::vector<int16_t> &pcm, double hz, double seconds, double amplitude)
{
    const int frames = int(std::lround(seconds * kRate));
    const int ramp = std::min(frames / 2, kRate / 200);
    for (int i = 0; i < frames; ++i) {
        double gain = amplitude;
        if (i < ramp)
            gain *= double(i) / ramp;
        else if (i >= frames - ramp)
            gain *= double(frames - 1 - i) / ramp;
        const double v = hz > 0 ? std::sin(2 * M_PI * hz * i / kRate) * gain : 0.0;
        pcm.push_back(int16_t(std::lround(v * 32767)));
    }
}

} // namespace

std::vector<int16_t> cycle()
{
    std::vector<int16_t> pcm;
    for (int beep = 0; beep < 4; ++beep) {
        appendSine(pcm, 880.0, 0.15, 0.7);
        appendSine(pcm, 0.0, 0.10, 0.0);
    }
    appendSine(pcm, 0.0, 0.60, 0.0);
    return pcm;
}

} // namespace kh::ToneSamples
