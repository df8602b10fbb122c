// SPDX-License-Identifier: GPL-3.0-or-later
// kh-player: plays the sound of a Kestrelholm program in a process of its
// own, so that no media library can freeze a program's window or its alarm.
// The program starts it, talks to it over its standard input and output and
// kills it when it stops answering; it ends by itself when its input closes.
//
// Files play through GStreamer's playbin, audio only, into PulseAudio named
// explicitly (a server that cannot be reached is an error, not a silent fake
// output). The built-in alarm tone goes straight to the sound server through
// libpulse, without GStreamer, so a broken GStreamer still lets it ring.
//
// Protocol: UTF-8 lines ended by "\n", fields separated by one space; the
// last field may hold spaces. IDs are chosen by the program; every report
// names the ID it belongs to, so a late report about one item is never taken
// for the next.
//
// Program -> helper:
//   open ID URI        names a file (a percent-encoded file:// URI) and starts
//                      opening it; replaces whatever was open
//   tone ID CYCLES     names the built-in tone, CYCLES times through (0 =
//                      until stopped); replaces whatever was open
//   play ID            plays the named item (again from its start after it
//                      ended or was stopped)
//   stop ID            stops it and lets go of the file and the output
//   volume AMPLITUDE   linear 0..1, now and for what comes
//   alarm 1|0          1: what plays next is an alarm: its stream carries the
//                      media.role "alarm", and a muted or quiet output is
//                      raised at its first play; 0: a preview or a song
//   restore            puts the output back as the user had it
//   owner KEY          before any alarm: the output setting saved for an
//                      alarm is also kept under KEY outside this process, so
//                      that a helper started in place of this one (same KEY)
//                      can still put it back
//   (end of input)     stop, restore, exit
// Helper -> program:
//   ready              once, at start
//   opened ID SECONDS  the item is open and its length known (0 = unknown);
//                      sent again when the length changes
//   started ID         sound is going out
//   pos ID SECONDS     heartbeat, every 250 ms while an item opens or plays
//   end ID             the item played to its end
//   soundless ID TEXT  no sound can be played (no server, no output device,
//                      the server gone); an error line follows
//   error ID TEXT      the item failed; nothing more comes for it
//   raised             the output was muted or below half and was raised for
//                      this alarm
#include "common/audio/OutputLevel.h"
#include "common/audio/ToneSamples.h"
#include "TonePlayer.h"

#include <gst/gst.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr guint kHeartbeatMs = 250;

void send(const std::string &line)
{
    std::string out = line;
    std::replace(out.begin(), out.end(), '\n', ' ');
    out += '\n';
    if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0)
        _exit(0); // the program has gone
}

std::string seconds(double s)
{
    char buf[G_ASCII_DTOSTR_BUF_SIZE];
    g_ascii_formatd(buf, sizeof buf, "%.3f", std::max(0.0, s));
    return buf;
}

// Runs `f` on the main loop's thread.
void post(std::function<void()> f)
{
    auto *job = new std::function<void()>(std::move(f));
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer p) -> gboolean {
            (*static_cast<std::function<void()> *>(p))();
            return G_SOURCE_REMOVE;
        },
        job, [](gpointer p) { delete static_cast<std::function<void()> *>(p); });
}


enum class Phase { None, Opening, Open, Playing, Idle, Failed };

struct Helper
{
    GMainLoop *loop = nullptr;
    // GStreamer starts on a thread of its own (a first start scans every
    // plug-in), so the tone and the heartbeat are never held up by it.
    std::thread gstInit;
    bool gstReady = false;
    std::string gstFailure;

    std::string id;
    bool isTone = false;
    int cycles = 0;
    std::string uri;
    Phase phase = Phase::None;
    bool playWanted = false;
    unsigned generation = 0; // of the item; reports of older ones are dropped
    GstElement *pipeline = nullptr;
    GstElement *sink = nullptr;
    guint busWatch = 0;
    double duration = -1;
    std::unique_ptr<khplayer::TonePlayer> tone;
    unsigned toneGeneration = 0; // of the tone's run; a stopped run's reports are dropped

    double volume = 1.0;
    bool alarm = false;
    bool raisedThisAlarm = false;
    std::unique_ptr<kh::OutputLevel> level = std::make_unique<kh::OutputLevel>();
    std::thread levelWork;
};

Helper g;

void joinLevelWork()
{
    if (g.levelWork.joinable())
        g.levelWork.join();
}

void raiseForAlarm()
{
    if (!g.alarm || g.raisedThisAlarm)
        return;
    g.raisedThisAlarm = true;
    joinLevelWork();
    // Bounded, but up to a second: off the thread that answers the program.
    g.levelWork = std::thread([] {
        std::string error;
        if (g.level->raiseForAlarm(std::string(), &error))
            post([] { send("raised"); });
    });
}

void restoreLevel()
{
    g.raisedThisAlarm = false;
    joinLevelWork();
    g.levelWork = std::thread([] { g.level->restore(); });
}

void dropPipeline()
{
    if (!g.pipeline)
        return;
    if (g.busWatch)
        g_source_remove(g.busWatch);
    g.busWatch = 0;
    // NULL is reached before set_state returns, so the output and the file
    // are let go now; the last reference goes a loop turn later, never from
    // inside a bus callback or a failed state change that may still be
    // unwinding in playbin.
    gst_element_set_state(g.pipeline, GST_STATE_NULL);
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer p) -> gboolean {
            gst_object_unref(p);
            return G_SOURCE_REMOVE;
        },
        g.pipeline, nullptr);
    g.pipeline = nullptr;
    g.sink = nullptr;
}

void stopTone()
{
    g.tone.reset();
    ++g.toneGeneration;
}

void dropItem()
{
    dropPipeline();
    stopTone();
    g.phase = Phase::None;
    g.playWanted = false;
    g.duration = -1;
    ++g.generation;
}

void fail(const std::string &text, bool soundless)
{
    const std::string id = g.id;
    dropPipeline();
    stopTone();
    g.phase = Phase::Failed;
    g.playWanted = false;
    ++g.generation;
    if (soundless)
        send("soundless " + id + " " + text);
    send("error " + id + " " + text);
}

void reportDuration()
{
    gint64 d = 0;
    double s = 0;
    if (gst_element_query_duration(g.pipeline, GST_FORMAT_TIME, &d) && d > 0)
        s = double(d) / GST_SECOND;
    if (s != g.duration) {
        g.duration = s;
        send("opened " + g.id + " " + seconds(s));
    }
}

// Plays the pipeline only once it has prerolled, so that every state change
// of playbin is asked for from this thread, one after another. Asked for
// PLAYING while still prerolling, the bin finishes the change later from a
// thread of GStreamer's pool, alongside a stop or a replacing open from here.
void playWhenPrerolled()
{
    GstState state = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
    const GstStateChangeReturn r = gst_element_get_state(g.pipeline, &state, &pending, 0);
    if (r == GST_STATE_CHANGE_ASYNC)
        return; // ASYNC_DONE comes back here
    if (r == GST_STATE_CHANGE_FAILURE)
        return; // the error is on its way
    if (state == GST_STATE_PAUSED || state == GST_STATE_PLAYING) {
        gst_element_set_state(g.pipeline, GST_STATE_PLAYING);
        return;
    }
    // Stopped or at its end (READY): preroll again first.
    const GstStateChangeReturn p = gst_element_set_state(g.pipeline, GST_STATE_PAUSED);
    if (p != GST_STATE_CHANGE_FAILURE && p != GST_STATE_CHANGE_ASYNC)
        gst_element_set_state(g.pipeline, GST_STATE_PLAYING);
}

gboolean onBus(GstBus *, GstMessage *msg, gpointer data)
{
    if (GPOINTER_TO_UINT(data) != g.generation || !g.pipeline)
        return G_SOURCE_CONTINUE;
    switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_ERROR: {
        GError *err = nullptr;
        gst_message_parse_error(msg, &err, nullptr);
        const std::string text = err && err->message ? err->message : "Playback failed.";
        g_clear_error(&err);
        // What the output says is about the sound server or device, not the file.
        GstObject *src = GST_MESSAGE_SRC(msg);
        const bool output = g.sink && (src == GST_OBJECT(g.sink) || gst_object_has_as_ancestor(src, GST_OBJECT(g.sink)));
        fail(text, output);
        return G_SOURCE_CONTINUE;
    }
    case GST_MESSAGE_EOS:
        // Let go of the output and the file; a later play starts over.
        gst_element_set_state(g.pipeline, GST_STATE_READY);
        g.phase = Phase::Idle;
        g.playWanted = false;
        send("end " + g.id);
        break;
    case GST_MESSAGE_ASYNC_DONE:
        // Prerolled: a play that came while opening goes on from here.
        if (g.playWanted)
            playWhenPrerolled();
        [[fallthrough]];
    case GST_MESSAGE_DURATION_CHANGED:
        if (g.phase == Phase::Opening)
            g.phase = Phase::Open;
        reportDuration();
        break;
    case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(msg) == GST_OBJECT(g.pipeline)) {
            GstState now, pending;
            gst_message_parse_state_changed(msg, nullptr, &now, &pending);
            // Whichever of this and ASYNC_DONE comes after the preroll is committed starts the play.
            if (now == GST_STATE_PAUSED && pending == GST_STATE_VOID_PENDING && g.playWanted)
                playWhenPrerolled();
            if (now == GST_STATE_PLAYING && g.phase != Phase::Playing) {
                g.phase = Phase::Playing;
                send("started " + g.id);
            }
        }
        break;
    default:
        break;
    }
    return G_SOURCE_CONTINUE;
}

void startPipeline()
{
    if (!g.gstFailure.empty()) {
        fail(g.gstFailure, false);
        return;
    }
    g.pipeline = gst_element_factory_make("playbin", nullptr);
    if (!g.pipeline) {
        fail("GStreamer's playbin is missing (gstreamer1.0-plugins-base).", false);
        return;
    }
    gst_object_ref_sink(g.pipeline);
    g.sink = gst_element_factory_make("pulsesink", "output");
    if (!g.sink) {
        fail("GStreamer's PulseAudio output is missing (gstreamer1.0-pulseaudio).", true);
        return;
    }
    g_object_set(g.sink, "client-name", "Kestrelholm", nullptr);
    if (g.alarm) {
        GstStructure *props = gst_structure_new("props", "media.role", G_TYPE_STRING, "alarm", nullptr);
        g_object_set(g.sink, "stream-properties", props, nullptr);
        gst_structure_free(props);
    }
    // Audio only (no video or subtitle branch), with playbin's own volume,
    // so a fade never touches what the sound server remembers for the stream.
    constexpr guint kAudio = 1u << 1;
    constexpr guint kSoftVolume = 1u << 4;
    g_object_set(g.pipeline, "uri", g.uri.c_str(), "audio-sink", g.sink, "flags", kAudio | kSoftVolume, "volume",
                 g.volume, nullptr);
    GstBus *bus = gst_element_get_bus(g.pipeline);
    g.busWatch = gst_bus_add_watch(bus, onBus, GUINT_TO_POINTER(g.generation));
    // PAUSED first; a wanted play follows once it has prerolled.
    const GstStateChangeReturn r = gst_element_set_state(g.pipeline, GST_STATE_PAUSED);
    if (r != GST_STATE_CHANGE_FAILURE && r != GST_STATE_CHANGE_ASYNC && g.playWanted)
        gst_element_set_state(g.pipeline, GST_STATE_PLAYING);
    if (r == GST_STATE_CHANGE_FAILURE) {
        // The error is on the bus already: take it now rather than a loop turn later.
        GstMessage *msg = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        gst_object_unref(bus);
        if (msg) {
            onBus(nullptr, msg, GUINT_TO_POINTER(g.generation));
            gst_message_unref(msg);
        } else {
            fail("The file could not be opened.", false);
        }
        return;
    }
    gst_object_unref(bus);
}

void startTone()
{
    const unsigned generation = ++g.toneGeneration;
    g.tone = std::make_unique<khplayer::TonePlayer>(g.cycles, g.alarm, g.volume, [generation](const std::string &kind, const std::string &text) {
        post([generation, kind, text] {
            if (generation != g.toneGeneration)
                return;
            if (kind == "started") {
                g.phase = Phase::Playing;
                send("started " + g.id);
            } else if (kind == "end") {
                g.phase = Phase::Idle;
                send("end " + g.id);
            } else {
                fail(text, true);
            }
        });
    });
}

void play(const std::string &id)
{
    if (id != g.id)
        return;
    if (g.phase == Phase::Failed) {
        send("error " + id + " It could not be opened.");
        return;
    }
    raiseForAlarm();
    if (g.isTone) {
        if (g.phase == Phase::Playing && g.tone)
            return;
        stopTone();
        g.phase = Phase::Opening;
        startTone();
        return;
    }
    g.playWanted = true;
    if (g.phase == Phase::Idle)
        g.phase = Phase::Opening;
    if (g.pipeline)
        playWhenPrerolled();
}

void open(const std::string &id, const std::string &uri)
{
    dropItem();
    g.id = id;
    g.isTone = false;
    g.uri = uri;
    g.phase = Phase::Opening;
    if (g.gstReady)
        startPipeline();
}

void openTone(const std::string &id, int cycles)
{
    dropItem();
    g.id = id;
    g.isTone = true;
    g.cycles = std::max(0, cycles);
    g.phase = Phase::Open;
    g.duration = double(g.cycles) * double(kh::ToneSamples::cycle().size()) / kh::ToneSamples::kRate;
    send("opened " + id + " " + seconds(g.duration));
}

void stop(const std::string &id)
{
    if (id != g.id || g.phase == Phase::Failed || g.phase == Phase::None)
        return;
    g.playWanted = false;
    if (g.isTone) {
        stopTone();
    } else if (g.pipeline) {
        gst_element_set_state(g.pipeline, GST_STATE_READY);
    }
    g.phase = Phase::Idle;
}

void setVolume(double v)
{
    g.volume = std::clamp(v, 0.0, 1.0);
    if (g.pipeline)
        g_object_set(g.pipeline, "volume", g.volume, nullptr);
    if (g.tone)
        g.tone->setVolume(g.volume);
}

gboolean heartbeat(gpointer)
{
    if (g.phase != Phase::Opening && g.phase != Phase::Open && g.phase != Phase::Playing)
        return G_SOURCE_CONTINUE;
    double pos = 0;
    if (g.tone) {
        pos = g.tone->position();
    } else if (g.pipeline) {
        gint64 p = 0;
        if (gst_element_query_position(g.pipeline, GST_FORMAT_TIME, &p) && p > 0)
            pos = double(p) / GST_SECOND;
    }
    send("pos " + g.id + " " + seconds(pos));
    return G_SOURCE_CONTINUE;
}

void quit()
{
    dropItem();
    joinLevelWork();
    g.level->restore();
    g_main_loop_quit(g.loop);
}

void command(const std::string &line)
{
    const size_t sp = line.find(' ');
    const std::string verb = line.substr(0, sp);
    const std::string rest = sp == std::string::npos ? std::string() : line.substr(sp + 1);
    const size_t sp2 = rest.find(' ');
    const std::string first = rest.substr(0, sp2);
    const std::string second = sp2 == std::string::npos ? std::string() : rest.substr(sp2 + 1);
    if (verb == "open")
        open(first, second);
    else if (verb == "tone")
        openTone(first, std::atoi(second.c_str()));
    else if (verb == "play")
        play(first);
    else if (verb == "stop")
        stop(first);
    else if (verb == "volume")
        setVolume(g_ascii_strtod(first.c_str(), nullptr));
    else if (verb == "alarm") {
        g.alarm = first == "1";
        if (g.alarm)
            g.raisedThisAlarm = false;
    } else if (verb == "restore")
        restoreLevel();
    else if (verb == "owner") {
        joinLevelWork();
        if (!g.level->isRaised())
            g.level = std::make_unique<kh::OutputLevel>(first);
    }
}

gboolean onInput(GIOChannel *channel, GIOCondition, gpointer)
{
    for (;;) {
        gchar *line = nullptr;
        gsize length = 0, end = 0;
        const GIOStatus status = g_io_channel_read_line(channel, &line, &length, &end, nullptr);
        if (status == G_IO_STATUS_NORMAL) {
            command(std::string(line, end));
            g_free(line);
            continue;
        }
        g_free(line);
        if (status == G_IO_STATUS_AGAIN)
            return G_SOURCE_CONTINUE;
        quit(); // end of input or a broken pipe: the program has gone
        return G_SOURCE_REMOVE;
    }
}

} // namespace

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    g_set_prgname("kh-player");
    g.loop = g_main_loop_new(nullptr, FALSE);

    g.gstInit = std::thread([] {
        GError *error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        const std::string failure = ok ? std::string()
                                       : std::string("GStreamer could not start: ") + (error ? error->message : "");
        g_clear_error(&error);
        post([failure] {
            g.gstReady = true;
            g.gstFailure = failure;
            if (!g.isTone && g.phase == Phase::Opening && !g.pipeline)
                startPipeline();
        });
    });

    GIOChannel *in = g_io_channel_unix_new(0);
    g_io_channel_set_encoding(in, nullptr, nullptr);
    g_io_channel_set_flags(in, GIOFlags(g_io_channel_get_flags(in) | G_IO_FLAG_NONBLOCK), nullptr);
    g_io_add_watch(in, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, nullptr);
    g_timeout_add(kHeartbeatMs, heartbeat, nullptr);

    send("ready");
    g_main_loop_run(g.loop);
    g.gstInit.join();
    g_io_channel_unref(in);
    return 0;
}
