#pragma once

#include <functional>
#include <string>

// What the game keeps between runs besides the best round: one small text
// file of "name=value" lines in the state folder. A new field is a member
// here and its row in the table of settings.cpp. The game reads and changes
// the file only through keptSettings and changeSettings.
struct Settings {
    // The window's size when it is not fullscreen, in the desktop's logical
    // units; 0 when none is kept (the window then opens at its first size).
    int windowWidth = 0;
    int windowHeight = 0;
    // The window covered the desktop when the game last ended.
    bool fullscreen = false;
    // The sound was off (M) when it was last turned.
    bool muted = false;

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

// The least and the most a kept window side can be: the window is no smaller,
// and a larger one is not a window's.
constexpr int smallestKeptSide = 200;
constexpr int largestKeptSide = 32767;

// stateFile("settings").
std::string settingsFile();

// The settings that the file holds, read without trust: a missing,
// unreadable or overlong file gives the defaults; so does, field by field,
// a line that is not "name=value", a value out of its range or not of its
// kind. Unknown names are skipped, so a newer game's file still reads. A
// window size counts only with both sides.
Settings readSettings(const std::string& file);

// Replaces the file with the settings, the safe way the best round is
// written. Returns why it failed; empty on success.
std::string writeSettings(const std::string& file, const Settings& settings);

// The settings the file holds now.
Settings keptSettings();

// Changes the settings the file keeps and leaves the others as they are
// there: the file is read, changed, and written only when the change made a
// difference. A write that fails is reported on standard error ("cannot keep
// WHAT: the reason"), once a run, and play goes on.
void changeSettings(const std::string& what, const std::function<void(Settings&)>& change);

// Back to how a fresh process has it: no failure reported yet. The game never
// needs it; resetGameState calls it.
void resetSettings();
