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
#include "FilePipeline.h"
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

void onFile(khplayer::FilePipeline::Event event, const std::string &text);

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
    khplayer::FilePipeline file{onFile};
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

void stopTone()
{
    g.tone.reset();
    ++g.toneGeneration;
}

void dropItem()
{
    g.file.drop();
    stopTone();
    g.phase = Phase::None;
}

void fail(const std::string &text, bool soundless)
{
    const std::string id = g.id;
    g.file.drop();
    stopTone();
    g.phase = Phase::Failed;
    if (soundless)
        send("soundless " + id + " " + text);
    send("error " + id + " " + text);
}

void onFile(khplayer::FilePipeline::Event event, const std::string &text)
{
    using Event = khplayer::FilePipeline::Event;
    switch (event) {
    case Event::Prerolled:
        if (g.phase == Phase::Opening)
            g.phase = Phase::Open;
        break;
    case Event::Length:
        send("opened " + g.id + " " + seconds(g.file.length()));
        break;
    case Event::Playing:
        if (g.phase != Phase::Playing) {
            g.phase = Phase::Playing;
            send("started " + g.id);
        }
        break;
    case Event::End:
        g.phase = Phase::Idle;
        send("end " + g.id);
        break;
    case Event::Error:
    case Event::Soundless:
        fail(text, event == Event::Soundless);
        break;
    }
}

void startPipeline()
{
    if (!g.gstFailure.empty()) {
        fail(g.gstFailure, false);
        return;
    }
    g.file.start(g.uri, g.alarm, g.volume);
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
    if (g.phase == Phase::Idle)
        g.phase = Phase::Opening;
    g.file.play();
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
    const double length = double(g.cycles) * double(kh::ToneSamples::cycle().size()) / kh::ToneSamples::kRate;
    send("opened " + id + " " + seconds(length));
}

void stop(const std::string &id)
{
    if (id != g.id || g.phase == Phase::Failed || g.phase == Phase::None)
        return;
    if (g.isTone)
        stopTone();
    else
        g.file.stop();
    g.phase = Phase::Idle;
}

void setVolume(double v)
{
    g.volume = std::clamp(v, 0.0, 1.0);
    g.file.setVolume(g.volume);
    if (g.tone)
        g.tone->setVolume(g.volume);
}

gboolean heartbeat(gpointer)
{
    if (g.phase != Phase::Opening && g.phase != Phase::Open && g.phase != Phase::Playing)
        return G_SOURCE_CONTINUE;
    const double pos = g.tone ? g.tone->position() : g.file.position();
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
            if (!g.isTone && g.phase == Phase::Opening && !g.file.hasPipeline())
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
