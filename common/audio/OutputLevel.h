// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

namespace kh {

struct SavedOutputLevel;

// Makes sure an alarm is heard on a muted or turned-down output, and puts the
// user's setting back. Speaks to the PulseAudio server (PipeWire's
// PulseAudio server works the same); no Qt, so the playback helper can use it.
//
// "Half" is half the sink's volume range as volume sliders show it
// (PA_VOLUME_NORM / 2, "50 %" in pactl). A sink's level is its loudest
// channel: that is the one the user hears, and raising scales all channels
// together, so a balance the user set stays.
class OutputLevel
{
public:
    // owner: names the file that keeps the saved setting outside this object
    // ($XDG_RUNTIME_DIR/kestrelholm/output-level-<owner>), so that another object
    // with the same owner - a helper started in place of one that was killed -
    // can still put it back. Empty (or unusable): memory only.
    explicit OutputLevel(const std::string &owner = std::string());
    ~OutputLevel(); // does NOT restore by itself; the file stays

    // Blocking with a bounded wait (about 1 s); call it off any user-interface thread.
    // sinkName: the sink to act on; empty = the server's default sink.
    // Unmutes it and raises its volume to half when below half (a higher level stays).
    // Returns true when it changed something; false with *error set when it could not reach
    // the server or sink; false with error empty when the output was already loud enough.
    // Called again before restore(), it keeps the setting saved the first time; the same
    // goes for a setting another object of the same owner saved, while the output is as
    // it left it.
    bool raiseForAlarm(const std::string &sinkName, std::string *error = nullptr);
    // Puts back the mute and volume raiseForAlarm changed (no-op when it changed nothing).
    // Leaves alone a setting the user changed since (volume or mute differ from what it set).
    // Blocking with the same bound; when the server cannot be reached it keeps what it
    // saved, so a later call can still put it back. With nothing saved in memory it puts
    // back what the owner's file keeps (by the same rule); a bad file is ignored and removed.
    void restore();
    bool isRaised() const;

private:
    std::unique_ptr<SavedOutputLevel> m_saved; // set while raised
    std::string m_path; // of the owner's file; empty: none
};

} // namespace kh
