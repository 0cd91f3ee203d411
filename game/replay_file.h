#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/event.h"

// A won round kept as text, to be watched or checked: the inputs that the
// game's handlers received, in order, from the round's start to its win.
// docs/replay-format.md describes the file.

// One input as a handler received it: a key message with its virtual-key
// code, or a mouse message with its client position (pixels, y down).
struct RecordedInput {
    Message message;
    std::uint64_t key = 0;  // key messages only
    int x = 0;              // mouse messages only
    int y = 0;

    bool operator==(const RecordedInput& other) const;
    bool operator!=(const RecordedInput& other) const { return !(*this == other); }
};

// What a replay file holds.
struct Replay {
    std::string gameVersion;  // the version of the game that recorded it
    int rulesVersion = 0;     // the ball's rules it was played under (rulesVersion)
    std::vector<RecordedInput> inputs;
    int strokes = 0;  // the round was holed in this many
    // The identity of the hole it was played on (courseIdentity); empty for a
    // file of the first format, which knew only the built-in hole.
    std::string hole;
};

// The version of the file's layout that this game writes; it reads this one
// and the first, whose rounds were all on the built-in hole.
constexpr int replayFormatVersion = 2;
// A replay file longer than this, or with more inputs, is refused.
constexpr std::size_t largestReplayFile = 1024 * 1024;  // bytes
constexpr std::size_t mostReplayInputs = 100000;

// Whether a handler's message can be kept in a replay: the key and mouse
// messages.
bool isRecordable(Message message);

// The replay as the file's text; a replay that names no hole in the first
// format.
std::string formatReplay(const Replay& replay);

// A replay read from text or a file; error says why it was refused ("line N:
// the reason", or a reason about the whole file) and is empty on success.
struct ReplayReading {
    Replay replay;
    std::string error;
};

// Trusts nothing: every line is checked, the sizes are limited, and a replay
// made under other rules than this game's is refused.
ReplayReading parseReplay(const std::string& text);

// Reads a regular file of at most largestReplayFile bytes (a named pipe or a
// folder in its place is refused without blocking) and parses it.
ReplayReading readReplayFile(const std::string& path);
