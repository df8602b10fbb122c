// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilePipeline.h"

namespace khplayer {

FilePipeline::FilePipeline(Report report)
    : m_report(std::move(report))
{
}

FilePipeline::~FilePipeline()
{
    drop();
}

void FilePipeline::drop()
{
    m_playWanted = false;
    if (!m_pipeline)
        return;
    // Removed with the pipeline, so no report of an older file ever comes.
    if (m_busWatch)
        g_source_remove(m_busWatch);
    m_busWatch = 0;
    // NULL is reached before set_state returns, so the output and the file
    // are let go now; the last reference goes a loop turn later, never from
    // inside a bus callback or a failed state change that may still be
    // unwinding in playbin.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer p) -> gboolean {
            gst_object_unref(p);
            return G_SOURCE_REMOVE;
        },
        m_pipeline, nullptr);
    m_pipeline = nullptr;
    m_sink = nullptr;
}

void FilePipeline::reportLength()
{
    gint64 d = 0;
    double s = 0;
    if (gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &d) && d > 0)
        s = double(d) / GST_SECOND;
    if (s != m_length) {
        m_length = s;
        m_report(Event::Length, std::string());
    }
}

// Plays the pipeline only once it has prerolled, so that every state change
// of playbin is asked for from this thread, one after another. Asked for
// PLAYING while still prerolling, the bin finishes the change later from a
// thread of GStreamer's pool, alongside a stop or a replacing open from here.
void FilePipeline::playWhenPrerolled()
{
    GstState state = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
    const GstStateChangeReturn r = gst_element_get_state(m_pipeline, &state, &pending, 0);
    if (r == GST_STATE_CHANGE_ASYNC)
        return; // ASYNC_DONE comes back here
    if (r == GST_STATE_CHANGE_FAILURE)
        return; // the error is on its way
    if (state == GST_STATE_PAUSED || state == GST_STATE_PLAYING) {
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
        return;
    }
    // Stopped or at its end (READY): preroll again first.
    const GstStateChangeReturn p = gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    if (p != GST_STATE_CHANGE_FAILURE && p != GST_STATE_CHANGE_ASYNC)
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
}

gboolean FilePipeline::onBus(GstBus *, GstMessage *msg, gpointer self)
{
    static_cast<FilePipeline *>(self)->handle(msg);
    return G_SOURCE_CONTINUE;
}

void FilePipeline::handle(GstMessage *msg)
{
    if (!m_pipeline)
        return;
    switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_ERROR: {
        GError *err = nullptr;
        gst_message_parse_error(msg, &err, nullptr);
        const std::string text = err && err->message ? err->message : "Playback failed.";
        g_clear_error(&err);
        // What the output says is about the sound server or device, not the file.
        GstObject *src = GST_MESSAGE_SRC(msg);
        const bool output = m_sink && (src == GST_OBJECT(m_sink) || gst_object_has_as_ancestor(src, GST_OBJECT(m_sink)));
        m_report(output ? Event::Soundless : Event::Error, text);
        return;
    }
    case GST_MESSAGE_EOS:
        // Let go of the output and the file; a later play starts over.
        gst_element_set_state(m_pipeline, GST_STATE_READY);
        m_playWanted = false;
        m_report(Event::End, std::string());
        break;
    case GST_MESSAGE_ASYNC_DONE:
        // Prerolled: a play that came while opening goes on from here.
        if (m_playWanted)
            playWhenPrerolled();
        [[fallthrough]];
    case GST_MESSAGE_DURATION_CHANGED:
        m_report(Event::Prerolled, std::string());
        reportLength();
        break;
    case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(msg) == GST_OBJECT(m_pipeline)) {
            GstState now, pending;
            gst_message_parse_state_changed(msg, nullptr, &now, &pending);
            // Whichever of this and ASYNC_DONE comes after the preroll is committed starts the play.
            if (now == GST_STATE_PAUSED && pending == GST_STATE_VOID_PENDING && m_playWanted)
                playWhenPrerolled();
            if (now == GST_STATE_PLAYING)
                m_report(Event::Playing, std::string());
        }
        break;
    default:
        break;
    }
}

void FilePipeline::start(const std::string &uri, bool alarm, double volume)
{
    m_length = -1;
    m_pipeline = gst_element_factory_make("playbin", nullptr);
    if (!m_pipeline) {
        m_report(Event::Error, "GStreamer's playbin is missing (gstreamer1.0-plugins-base).");
        return;
    }
    gst_object_ref_sink(m_pipeline);
    m_sink = gst_element_factory_make("pulsesink", "output");
    if (!m_sink) {
        m_report(Event::Soundless, "GStreamer's PulseAudio output is missing (gstreamer1.0-pulseaudio).");
        return;
    }
    g_object_set(m_sink, "client-name", "Kestrelholm", nullptr);
    if (alarm) {
        GstStructure *props = gst_structure_new("props", "media.role", G_TYPE_STRING, "alarm", nullptr);
        g_object_set(m_sink, "stream-properties", props, nullptr);
        gst_structure_free(props);
    }
    // Audio only (no video or subtitle branch), with playbin's own volume,
    // so a fade never touches what the sound server remembers for the stream.
    constexpr guint kAudio = 1u << 1;
    constexpr guint kSoftVolume = 1u << 4;
    g_object_set(m_pipeline, "uri", uri.c_str(), "audio-sink", m_sink, "flags", kAudio | kSoftVolume, "volume", volume,
                 nullptr);
    GstBus *bus = gst_element_get_bus(m_pipeline);
    m_busWatch = gst_bus_add_watch(bus, onBus, this);
    // PAUSED first; a wanted play follows once it has prerolled.
    const GstStateChangeReturn r = gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    if (r != GST_STATE_CHANGE_FAILURE && r != GST_STATE_CHANGE_ASYNC && m_playWanted)
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    if (r == GST_STATE_CHANGE_FAILURE) {
        // The error is on the bus already: take it now rather than a loop turn later.
        GstMessage *msg = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        gst_object_unref(bus);
        if (msg) {
            handle(msg);
            gst_message_unref(msg);
        } else {
            m_report(Event::Error, "The file could not be opened.");
        }
        return;
    }
    gst_object_unref(bus);
}

void FilePipeline::play()
{
    m_playWanted = true;
    if (m_pipeline)
        playWhenPrerolled();
}

void FilePipeline::stop()
{
    m_playWanted = false;
    if (m_pipeline)
        gst_element_set_state(m_pipeline, GST_STATE_READY);
}

void FilePipeline::setVolume(double v)
{
    if (m_pipeline)
        g_object_set(m_pipeline, "volume", v, nullptr);
}

double FilePipeline::position() const
{
    gint64 p = 0;
    if (m_pipeline && gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &p) && p > 0)
        return double(p) / GST_SECOND;
    return 0;
}

} // namespace khplayer
