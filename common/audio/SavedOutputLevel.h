// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pulse/volume.h>

#include <memory>
#include <string>

namespace kh {

// The user's output setting that OutputLevel changed for an alarm, and what it
// set in its place. Kept in a file as well as in memory, so that a playback
// helper started in place of a killed one can still put it back.
struct SavedOutputLevel {
    std::string sink; // by name: its index changes when the server restarts
    bool unmuted = false;
    bool raised = false;
    pa_cvolume userVolume{};
    pa_cvolume ourVolume{};
};

// The owner's file, $XDG_RUNTIME_DIR/kestrelholm/output-level-<owner> in a
// folder made private to the user; empty when the owner's name is unusable
// or no folder we can trust is to be had (then it is kept in memory only).
std::string savedLevelPath(const std::string &owner);
// Written whole under a temporary name and renamed over, so that a reader
// (or a kill mid-write) never sees half of it. An empty path does nothing.
void saveSavedLevel(const std::string &path, const SavedOutputLevel &saved);
void removeSavedLevel(const std::string &path);
// Anything but a small regular file of the user's in the expected form (a
// link included) is not followed, and is removed.
std::unique_ptr<SavedOutputLevel> loadSavedLevel(const std::string &path);

} // namespace kh
