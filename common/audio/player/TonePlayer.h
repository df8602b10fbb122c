// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/audio/ToneSamples.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace khplayer {

// The built-in tone through libpulse on a thread of its own: a blocking
// write loop that watches a stop flag and the volume between small chunks.
class TonePlayer
{
public:
    using Report = std::function<void(const std::string &kind, const std::string &text)>;

    // Starts playing at once; `report` is called on the tone's thread with
    // "started", then "end" or "soundless" and why (nothing after a stop).
    TonePlayer(int cycles, bool alarm, double volume, Report report);
    // Stops the tone and waits for its thread.
    ~TonePlayer();
    void setVolume(double v) { m_volume = v; }
    double position() const { return m_position; }
    double duration() const;

private:
    // Iterates the loop once; false once the stop flag is up.
    bool iterate();

    void run();

    // Empty when the tone played through; else why no sound could be played.
    std::string play();

    void updatePosition();

    std::string errorText() const;

    const std::vector<int16_t> m_cycle = kh::ToneSamples::cycle();
    const int m_cycles;
    const bool m_alarm;
    std::atomic<double> m_volume;
    std::atomic<double> m_position{0};
    std::atomic<bool> m_stop{false};
    Report m_report;
    std::mutex m_mutex;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    std::thread m_thread;
};

} // namespace khplayer
