// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputLevel.h"
#include "SavedOutputLevel.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/volume.h>

#include <chrono>
#include <functional>

namespace kh {

namespace {

using Clock = std::chrono::steady_clock;

// Every call gets this long, connecting included: a sound server that is
// frozen or gone must not hold an alarm back.
constexpr auto kBound = std::chrono::milliseconds(1000);

constexpr pa_volume_t kHalf = PA_VOLUME_NORM / 2;

// A volume the server reports back may differ from the one set by rounding
// in its conversions; anything closer than this is still "what we set".
constexpr pa_volume_t kSameVolume = PA_VOLUME_NORM / 200;

struct SinkState {
    bool answered = false; // the server said whether it has the sink
    bool found = false;
    uint32_t index = PA_INVALID_INDEX;
    std::string name;
    bool muted = false;
    pa_cvolume volume{};
};

bool sameVolume(const pa_cvolume &a, const pa_cvolume &b)
{
    if (a.channels != b.channels)
        return false;
    for (unsigned i = 0; i < a.channels; ++i) {
        const pa_volume_t d = a.values[i] > b.values[i] ? a.values[i] - b.values[i] : b.values[i] - a.values[i];
        if (d > kSameVolume)
            return false;
    }
    return true;
}

// One short connection to the server, driven by its own main loop with a
// deadline, so that nothing here can wait longer than kBound in all.
class Session
{
public:
    Session()
        : m_deadline(Clock::now() + kBound)
    {
        m_loop = pa_mainloop_new();
        if (m_loop)
            m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Kestrelholm output level");
    }

    ~Session()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    bool connect(std::string *error)
    {
        if (!m_context)
            return fail(error, "Cannot talk to the sound server: out of memory.");
        // No autospawn: starting a sound server is the desktop's business.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return fail(error, std::string("Cannot reach the sound server: ") + pa_strerror(pa_context_errno(m_context)));
        const bool settled = runUntil([this] {
            const pa_context_state_t s = pa_context_get_state(m_context);
            return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
        });
        if (!settled)
            return fail(error, "The sound server did not answer within a second.");
        if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
            return fail(error, std::string("Cannot reach the sound server: ") + pa_strerror(pa_context_errno(m_context)));
        return true;
    }

    // The named sink, or the server's default one when the name is empty.
    bool sink(const std::string &name, SinkState *state, std::string *error)
    {
        std::string target = name;
        if (target.empty()) {
            auto onServer = [](pa_context *, const pa_server_info *info, void *userdata) {
                auto *self = static_cast<Session *>(userdata);
                if (info && info->default_sink_name)
                    self->m_defaultSink = info->default_sink_name;
                self->m_done = true;
            };
            m_done = false;
            if (!wait(pa_context_get_server_info(m_context, onServer, this), error))
                return false;
            if (m_defaultSink.empty())
                return fail(error, "The sound server has no default output.");
            target = m_defaultSink;
        }
        *state = SinkState{};
        m_sink = state;
        m_done = false;
        auto onSink = [](pa_context *, const pa_sink_info *info, int eol, void *userdata) {
            auto *self = static_cast<Session *>(userdata);
            if (eol) {
                self->m_done = true;
                return;
            }
            if (info) {
                self->m_sink->found = true;
                self->m_sink->index = info->index;
                self->m_sink->name = info->name;
                self->m_sink->muted = info->mute;
                self->m_sink->volume = info->volume;
            }
        };
        const bool ok = wait(pa_context_get_sink_info_by_name(m_context, target.c_str(), onSink, this), error,
                             /*failureIsAnswer=*/true);
        m_sink = nullptr;
        if (!ok)
            return false;
        state->answered = true;
        if (!state->found)
            return fail(error, "The sound server has no output named \"" + target + "\".");
        return true;
    }

    bool setMute(const SinkState &sink, bool mute, std::string *error)
    {
        m_done = false;
        return wait(pa_context_set_sink_mute_by_index(m_context, sink.index, mute, onSuccess, this), error)
               && succeeded(error);
    }

    bool setVolume(const SinkState &sink, const pa_cvolume &volume, std::string *error)
    {
        m_done = false;
        return wait(pa_context_set_sink_volume_by_index(m_context, sink.index, &volume, onSuccess, this), error)
               && succeeded(error);
    }

private:
    static void onSuccess(pa_context *, int success, void *userdata)
    {
        auto *self = static_cast<Session *>(userdata);
        self->m_success = success;
        self->m_done = true;
    }

    bool succeeded(std::string *error)
    {
        if (m_success)
            return true;
        return fail(error, std::string("The sound server refused the change: ") + pa_strerror(pa_context_errno(m_context)));
    }

    // Runs the operation's callbacks until it is done, the connection breaks
    // or the deadline passes. failureIsAnswer: an operation that ends with an
    // error (no such sink) still counts as answered.
    bool wait(pa_operation *op, std::string *error, bool failureIsAnswer = false)
    {
        if (!op)
            return fail(error, std::string("The sound server refused the request: ") + pa_strerror(pa_context_errno(m_context)));
        const bool done = runUntil([&] {
            return m_done || pa_operation_get_state(op) != PA_OPERATION_RUNNING
                   || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context));
        });
        const bool finished = pa_operation_get_state(op) == PA_OPERATION_DONE;
        pa_operation_cancel(op);
        pa_operation_unref(op);
        if (!done)
            return fail(error, "The sound server did not answer within a second.");
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            return fail(error, std::string("Lost the sound server: ") + pa_strerror(pa_context_errno(m_context)));
        if (!finished && !failureIsAnswer)
            return fail(error, std::string("The sound server refused the request: ") + pa_strerror(pa_context_errno(m_context)));
        return true;
    }

    // One main loop turn at a time, each allowed only what is left of the
    // deadline. Returns whether the condition came true in time.
    bool runUntil(const std::function<bool()> &condition)
    {
        while (!condition()) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            if (pa_mainloop_prepare(m_loop, int(left)) < 0 || pa_mainloop_poll(m_loop) < 0
                || pa_mainloop_dispatch(m_loop) < 0)
                return condition();
        }
        return true;
    }

    static bool fail(std::string *error, const std::string &text)
    {
        if (error)
            *error = text;
        return false;
    }

    Clock::time_point m_deadline;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_done = false;
    int m_success = 0;
    std::string m_defaultSink;
    SinkState *m_sink = nullptr;
};

// Forgets the parts of the saved setting the user has changed since: those
// stay as the user left them, as restore() would do.
void dropWhatTheUserChanged(SavedOutputLevel *saved, const SinkState &sink)
{
    if (saved->raised && !sameVolume(sink.volume, saved->ourVolume))
        saved->raised = false;
    if (saved->unmuted && sink.muted)
        saved->unmuted = false;
}

} // namespace

OutputLevel::OutputLevel(const std::string &owner)
{
    m_path = savedLevelPath(owner);
}

OutputLevel::~OutputLevel() = default;

bool OutputLevel::raiseForAlarm(const std::string &sinkName, std::string *error)
{
    if (error)
        error->clear();
    Session session;
    SinkState sink;
    if (!session.connect(error) || !session.sink(sinkName, &sink, error))
        return false;

    if (!m_saved) {
        // One that was stopped mid-alarm raised this output: what it saved is
        // the user's setting, unless the user has touched the output since.
        m_saved = loadSavedLevel(m_path);
        if (m_saved && m_saved->sink == sink.name)
            dropWhatTheUserChanged(m_saved.get(), sink);
        if (m_saved && (m_saved->sink != sink.name || (!m_saved->raised && !m_saved->unmuted))) {
            m_saved.reset();
            removeSavedLevel(m_path);
        }
    }

    const bool unmute = sink.muted;
    const bool raise = pa_cvolume_max(&sink.volume) < kHalf;
    if (!unmute && !raise)
        return false;

    pa_cvolume louder = sink.volume;
    if (raise) {
        // Scaling keeps the ratio between channels; a sink at zero has none to keep.
        if (pa_cvolume_max(&louder) == PA_VOLUME_MUTED)
            pa_cvolume_set(&louder, louder.channels, kHalf);
        else
            pa_cvolume_scale(&louder, kHalf);
    }
    // Save before changing anything: if only one change lands, restore()
    // still knows what the user had.
    const bool first = !m_saved || m_saved->sink != sink.name;
    if (first) {
        m_saved = std::make_unique<SavedOutputLevel>();
        m_saved->sink = sink.name;
        m_saved->userVolume = sink.volume;
    }
    // The file says what is about to be set, before it is: whoever restores
    // from it leaves alone a change that did not land (it is not "ours").
    SavedOutputLevel intended = *m_saved;
    if (raise) {
        intended.raised = true;
        intended.ourVolume = louder;
    }
    intended.unmuted = intended.unmuted || unmute;
    saveSavedLevel(m_path, intended);
    bool ok = true;
    if (raise) {
        ok = session.setVolume(sink, louder, error);
        if (ok) {
            m_saved->raised = true;
            m_saved->ourVolume = louder;
        }
    }
    if (ok && unmute) {
        ok = session.setMute(sink, false, error);
        if (ok)
            m_saved->unmuted = true;
    }
    if (!m_saved->raised && !m_saved->unmuted) {
        m_saved.reset();
        removeSavedLevel(m_path);
    } else if (!ok) {
        saveSavedLevel(m_path, *m_saved);
    }
    return ok;
}

void OutputLevel::restore()
{
    if (!m_saved)
        m_saved = loadSavedLevel(m_path);
    if (!m_saved)
        return;
    Session session;
    SinkState sink;
    std::string error;
    if (!session.connect(&error))
        return; // keep what we saved: a later call may reach the server
    if (!session.sink(m_saved->sink, &sink, &error)) {
        if (sink.answered) {
            m_saved.reset(); // the output is gone; there is nothing to put back
            removeSavedLevel(m_path);
        }
        return;
    }
    bool ok = true;
    if (m_saved->raised && sameVolume(sink.volume, m_saved->ourVolume))
        ok = session.setVolume(sink, m_saved->userVolume, &error);
    if (ok && m_saved->unmuted && !sink.muted)
        ok = session.setMute(sink, true, &error);
    if (ok) {
        m_saved.reset();
        removeSavedLevel(m_path);
    }
}

bool OutputLevel::isRaised() const
{
    return m_saved != nullptr;
}

} // namespace kh
