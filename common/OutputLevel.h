#pragma once

#include <string>

namespace kh {

// Makes sure an alarm is heard on a muted or turned-down output, and puts the user's setting back.
class OutputLevel {
public:
    OutputLevel();
    ~OutputLevel();               // does NOT restore by itself
    // Blocking with a bounded wait (about 1 s); call it off any user-interface thread.
    // sinkName: the sink to act on; empty = the server's default sink.
    // Unmutes it and raises its volume to half when below half (a higher level stays).
    // Returns true when it changed something; false with *error set when it could not reach
    // the server or sink; false with error empty when the output was already loud enough.
    bool raiseForAlarm(const std::string &sinkName, std::string *error = nullptr);
    // Puts back the mute and volume raiseForAlarm changed (no-op when it changed nothing).
    // Leaves alone a setting the user changed since (volume or mute differ from what it set).
    void restore();
    bool isRaised() const;
};

} // namespace kh
