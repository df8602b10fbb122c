// SPDX-License-Identifier: GPL-3.0-or-later
#include "TonePlayer.h"

#include <algorithm>

namespace khplayer {

namespace {

// The tone's stream asks for little buffering, so a stop or a volume change
// is heard at once.
constexpr int kToneChunkMs = 40;
// At 22050 Hz mono 16-bit, 120 ms is 2646 frames, or 5292 bytes of target buffer.
constexpr int kToneBufferMs = 120;

} // namespace

TonePlayer::TonePlayer(int cycles, bool alarm, double volume, Report report)
    : m_cycles(cycles)
    , m_alarm(alarm)
    , m_volume(volume)
    , m_report(std::move(report))
{
    // m_thread is the last member, so every other member is set up before run() reads them.
    m_thread = std::thread([this] { run(); });
}

TonePlayer::~TonePlayer()
{
    // The flag goes up before the wakeup, so the woken iterate() sees it and returns false; the
    // lock keeps run() from freeing the loop between the check and the wakeup.
    m_stop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_loop)
            pa_mainloop_wakeup(m_loop);
    }
    m_thread.join();
}

double TonePlayer::duration() const
{
    // Zero cycles means until stopped, so there is no length; one cycle is 35282 frames, about 1.6
    // s, so 3 cycles come to about 4.8 s.
    return m_cycles > 0 ? m_cycles * double(m_cycle.size()) / kh::ToneSamples::kRate : 0;
}

bool TonePlayer::iterate()
{
    if (m_stop)
        return false;
    // Blocks until there is an event or the destructor wakes the loop.
    pa_mainloop_iterate(m_loop, 1, nullptr);
    return !m_stop;
}

void TonePlayer::run()
{
    pa_mainloop *loop = pa_mainloop_new();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = loop;
    }
    // play() returns an empty string both on a full play and on a stop; the m_stop check further
    // down tells the two apart.
    std::string failure = play();
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared under the lock before the free, so the destructor never wakes a loop that is
        // gone.
        m_loop = nullptr;
    }
    pa_mainloop_free(loop);
    // After a stop, nothing is reported.
    if (m_stop)
        return;
    if (failure.empty())
        m_report("end", std::string());
    else
        m_report("soundless", failure);
}

std::string TonePlayer::play()
{
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Kestrelholm");
    if (m_alarm)
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "alarm");
    // The same props later go to the stream, so both carry the role; they are freed on every path.
    m_context = pa_context_new_with_proplist(pa_mainloop_get_api(m_loop), "Kestrelholm", props);
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        pa_proplist_free(props);
        return "Failed to connect: " + errorText();
    }
    // Connecting is asynchronous, so the loop is iterated until the context is READY, has failed,
    // or a stop comes.
    for (;;) {
        const pa_context_state_t s = pa_context_get_state(m_context);
        if (s == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(s)) {
            pa_proplist_free(props);
            return "Failed to connect: " + errorText();
        }
        if (!iterate()) {
            pa_proplist_free(props);
            return std::string();
        }
    }
    const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(kh::ToneSamples::kRate), 1};
    pa_proplist_sets(props, PA_PROP_MEDIA_NAME, "Alarm tone");
    m_stream = pa_stream_new_with_proplist(m_context, "Alarm tone", &spec, nullptr, props);
    pa_proplist_free(props);
    if (!m_stream)
        return "Failed to create a stream: " + errorText();
    pa_buffer_attr attr;
    // -1 lets the server pick these values; only the target length is made small, and
    // ADJUST_LATENCY has the server size its latency to it.
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(kToneBufferMs * PA_USEC_PER_MSEC, &spec));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE
                                         | PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
        return "Failed to connect stream: " + errorText();
    for (;;) {
        const pa_stream_state_t s = pa_stream_get_state(m_stream);
        if (s == PA_STREAM_READY)
            break;
        if (!PA_STREAM_IS_GOOD(s))
            return "Failed to connect stream: " + errorText();
        if (!iterate())
            return std::string();
    }
    m_report("started", std::string());

    // 40 ms is 882 frames, the most that one write carries.
    const size_t chunk = size_t(kh::ToneSamples::kRate) * kToneChunkMs / 1000;
    std::vector<int16_t> out;
    size_t at = 0;
    int cycle = 0;
    while (m_cycles == 0 || cycle < m_cycles) {
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)) || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            return "The sound server has gone: " + errorText();
        updatePosition();
        // Frames the server takes now; 0 means its buffer is full, so the loop waits.
        const size_t room = pa_stream_writable_size(m_stream) / sizeof(int16_t);
        if (room == 0) {
            if (!iterate())
                return std::string();
            continue;
        }
        // The rest of the cycle also bounds n, so a write never crosses the cycle's end and cycles
        // are counted exactly.
        const size_t n = std::min({room, chunk, m_cycle.size() - at});
        // The volume is read for each chunk, so a change is heard after at most a chunk plus the
        // buffer.
        const double gain = std::clamp(m_volume.load(), 0.0, 1.0);
        out.assign(m_cycle.begin() + long(at), m_cycle.begin() + long(at + n));
        for (int16_t &s : out)
            s = int16_t(s * gain);
        if (pa_stream_write(m_stream, out.data(), n * sizeof(int16_t), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return "The sound server has gone: " + errorText();
        at += n;
        // With m_cycles 0 this wraps forever, and only a stop or a failure ends the loop.
        if (at == m_cycle.size()) {
            at = 0;
            ++cycle;
        }
    }
    // Let what was written be heard before saying the tone ended.
    pa_operation *drain = pa_stream_drain(m_stream, nullptr, nullptr);
    while (drain && pa_operation_get_state(drain) == PA_OPERATION_RUNNING) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
            pa_operation_unref(drain);
            return "The sound server has gone: " + errorText();
        }
        updatePosition();
        if (!iterate()) {
            pa_operation_unref(drain);
            return std::string();
        }
    }
    if (drain)
        pa_operation_unref(drain);
    // Set to the full length once the drain is done, since the stream time read last may fall
    // short of it.
    m_position = duration();
    return std::string();
}

void TonePlayer::updatePosition()
{
    pa_usec_t t = 0;
    if (pa_stream_get_time(m_stream, &t) == 0)
        m_position = double(t) / PA_USEC_PER_SEC;
}

std::string TonePlayer::errorText() const
{
    // Without a context there is no errno to read, so the text of an internal error is given.
    return pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_INTERNAL);
}

} // namespace khplayer
