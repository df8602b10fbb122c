// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/gst.h>

#include <functional>
#include <string>

namespace khplayer {

// A file through GStreamer's playbin, audio only, into PulseAudio. Lives
// as long as the helper; start() and drop() take one file's pipeline up and
// down. Every call and every report happens on the main loop's thread.
class FilePipeline
{
public:
    enum class Event {
        Prerolled, // prerolled, or its length changed
        Length,    // the length differs from the one last reported: see length()
        Playing,   // the pipeline reached PLAYING
        End,       // played to its end; the output and the file are let go
        Error,     // the file failed: text says why; the pipeline must be dropped
        Soundless, // the output failed (server or device): text says why; drop it
    };
    // May drop() the pipeline; nothing of it is touched after a report of
    // Error or Soundless.
    using Report = std::function<void(Event event, const std::string &text)>;

    explicit FilePipeline(Report report);
    ~FilePipeline();
    FilePipeline(const FilePipeline &) = delete;
    FilePipeline &operator=(const FilePipeline &) = delete;

    // Opens `uri` (GStreamer must be up) and prerolls it; plays it at once
    // if play() came before.
    void start(const std::string &uri, bool alarm, double volume);
    // Lets go of the pipeline, the file and the output, and of a wanted play.
    void drop();
    bool hasPipeline() const { return m_pipeline != nullptr; }

    // Plays once prerolled, again from the start after an end or a stop;
    // kept until start() when no pipeline is up yet.
    void play();
    // Stops: back to READY, the output and the file let go.
    void stop();
    void setVolume(double v);
    // Seconds played; 0 when unknown.
    double position() const;
    // Seconds, as last reported with Length; 0 when unknown.
    double length() const { return m_length; }

private:
    static gboolean onBus(GstBus *bus, GstMessage *msg, gpointer self);
    void handle(GstMessage *msg);
    void playWhenPrerolled();
    void reportLength();

    Report m_report;
    GstElement *m_pipeline = nullptr;
    GstElement *m_sink = nullptr;
    guint m_busWatch = 0;
    bool m_playWanted = false;
    double m_length = -1;
};

} // namespace khplayer
