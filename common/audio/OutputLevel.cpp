// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputLevel.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/volume.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>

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

} // namespace

struct OutputLevel::Saved {
    std::string sink; // by name: its index changes when the server restarts
    bool unmuted = false;
    bool raised = false;
    pa_cvolume userVolume{};
    pa_cvolume ourVolume{};
};

namespace {

constexpr const char *kMagic = "kestrelholm-output-level 1";
constexpr off_t kMaxFileSize = 4096;

// The per-user folder for the owner's file, made private; empty when there
// is none to be had (no runtime folder, or one we cannot trust).
std::string stateFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return {};
    const std::string folder = std::string(runtime) + "/kestrelholm";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0)
        return {};
    return folder;
}

bool validOwner(const std::string &owner)
{
    if (owner.empty() || owner.size() > 64)
        return false;
    for (const char c : owner) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    }
    return true;
}

bool validSinkName(const std::string &name)
{
    if (name.empty() || name.size() > 1024)
        return false;
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

void writeVolume(std::ostringstream &out, const char *key, const pa_cvolume &v)
{
    out << key << ' ' << unsigned(v.channels);
    for (unsigned i = 0; i < v.channels; ++i)
        out << ' ' << v.values[i];
    out << '\n';
}

// allowEmpty: "KEY 0" stands for a volume that was never set.
bool readVolume(std::istringstream &in, const char *key, pa_cvolume *v, bool allowEmpty = false)
{
    std::string line;
    if (!std::getline(in, line))
        return false;
    std::istringstream words(line);
    std::string k;
    unsigned long channels = 0;
    if (!(words >> k) || k != key || !(words >> channels) || channels > PA_CHANNELS_MAX)
        return false;
    if (channels == 0) {
        if (!allowEmpty || words >> k)
            return false;
        *v = pa_cvolume{};
        return true;
    }
    pa_cvolume out{};
    out.channels = uint8_t(channels);
    for (unsigned i = 0; i < channels; ++i) {
        unsigned long value = 0;
        if (!(words >> value) || value > PA_VOLUME_MAX)
            return false;
        out.values[i] = pa_volume_t(value);
    }
    if (words >> k || !pa_cvolume_valid(&out))
        return false;
    *v = out;
    return true;
}

bool readFlag(std::istringstream &in, const char *key, bool *flag)
{
    std::string line;
    if (!std::getline(in, line))
        return false;
    if (line == std::string(key) + " 0")
        *flag = false;
    else if (line == std::string(key) + " 1")
        *flag = true;
    else
        return false;
    return true;
}

// Written whole under a temporary name and renamed over, so that a reader
// (or a kill mid-write) never sees half of it.
void saveFile(const std::string &path, const OutputLevel::Saved &saved)
{
    if (path.empty())
        return;
    std::ostringstream out;
    out << kMagic << '\n' << "sink " << saved.sink << '\n' << "unmuted " << (saved.unmuted ? 1 : 0) << '\n'
        << "raised " << (saved.raised ? 1 : 0) << '\n';
    writeVolume(out, "user", saved.userVolume);
    writeVolume(out, "ours", saved.ourVolume);
    const std::string text = out.str();
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0)
        ::unlink(temp.c_str());
}

void removeFile(const std::string &path)
{
    if (!path.empty())
        ::unlink(path.c_str());
}

// Anything but a small regular file of ours in the expected form is dropped.
std::unique_ptr<OutputLevel::Saved> loadFile(const std::string &path)
{
    if (path.empty())
        return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            removeFile(path);
        return nullptr;
    }
    std::string text;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && st.st_size <= kMaxFileSize;
    if (ok) {
        char buf[kMaxFileSize + 1];
        ssize_t n = 0;
        while (text.size() <= size_t(kMaxFileSize) && (n = ::read(fd, buf, sizeof buf)) > 0)
            text.append(buf, size_t(n));
        ok = n >= 0 && text.size() <= size_t(kMaxFileSize);
    }
    ::close(fd);
    auto saved = std::make_unique<OutputLevel::Saved>();
    std::istringstream in(text);
    std::string line;
    ok = ok && std::getline(in, line) && line == kMagic && std::getline(in, line) && line.rfind("sink ", 0) == 0;
    if (ok) {
        saved->sink = line.substr(5);
        ok = validSinkName(saved->sink) && readFlag(in, "unmuted", &saved->unmuted)
             && readFlag(in, "raised", &saved->raised) && readVolume(in, "user", &saved->userVolume)
             && readVolume(in, "ours", &saved->ourVolume, !saved->raised) && !std::getline(in, line)
             && (saved->unmuted || saved->raised)
             && (!saved->raised || saved->userVolume.channels == saved->ourVolume.channels);
    }
    if (!ok) {
        removeFile(path);
        return nullptr;
    }
    return saved;
}

// Forgets the parts of the saved setting the user has changed since: those
// stay as the user left them, as restore() would do.
void dropWhatTheUserChanged(OutputLevel::Saved *saved, const SinkState &sink)
{
    if (saved->raised && !sameVolume(sink.volume, saved->ourVolume))
        saved->raised = false;
    if (saved->unmuted && sink.muted)
        saved->unmuted = false;
}

} // namespace

OutputLevel::OutputLevel(const std::string &owner)
{
    if (validOwner(owner)) {
        const std::string folder = stateFolder();
        if (!folder.empty())
            m_path = folder + "/output-level-" + owner;
    }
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
        m_saved = loadFile(m_path);
        if (m_saved && m_saved->sink == sink.name)
            dropWhatTheUserChanged(m_saved.get(), sink);
        if (m_saved && (m_saved->sink != sink.name || (!m_saved->raised && !m_saved->unmuted))) {
            m_saved.reset();
            removeFile(m_path);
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
        m_saved = std::make_unique<Saved>();
        m_saved->sink = sink.name;
        m_saved->userVolume = sink.volume;
    }
    // The file says what is about to be set, before it is: whoever restores
    // from it leaves alone a change that did not land (it is not "ours").
    Saved intended = *m_saved;
    if (raise) {
        intended.raised = true;
        intended.ourVolume = louder;
    }
    intended.unmuted = intended.unmuted || unmute;
    saveFile(m_path, intended);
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
        removeFile(m_path);
    } else if (!ok) {
        saveFile(m_path, *m_saved);
    }
    return ok;
}

void OutputLevel::restore()
{
    if (!m_saved)
        m_saved = loadFile(m_path);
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
            removeFile(m_path);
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
        removeFile(m_path);
    }
}

bool OutputLevel::isRaised() const
{
    return m_saved != nullptr;
}

} // namespace kh
