#pragma once

#include <string>
#include <vector>

#include "game/replay_file.h"

// Every round is recorded as the inputs that reach the game's handlers; a
// won one is kept as a replay. The physics gives the same rest points to the
// last bit for the same inputs, and input reaches the handlers only while the
// ball rests, so the inputs alone make the round.

// The recording of the round being played.
struct Recording {
    std::vector<RecordedInput> inputs;
    // Past what a replay file may hold: the round is not kept.
    bool full = false;
};

// A round starts: the recording holds only the inputs that make the handlers
// remember what they still remember from before it (a key still down, a
// press that armed a swing).
void startRecording(const std::vector<RecordedInput>& remembered);

// An input that reached the handlers.
void record(const RecordedInput& input);

// The current round's recording so far, and the one to go on with: a replay
// watched in the middle of a round gives it back as it was.
const Recording& recording();
void restoreRecording(const Recording& kept);

// Back to the start state: nothing recorded. The game never needs it;
// resetGameState calls it.
void resetRecording();

// The current round's inputs so far.
const std::vector<RecordedInput>& recordedInputs();

// $XDG_STATE_HOME/quindle-golf/best-round.replay (for a hole other than the
// built-in one, best-round-IDENTITY.replay) and last-round.replay.
std::string bestReplayFile();
std::string lastReplayFile();

// The round was won in the given strokes: it is kept as the last round, and
// as the best round when it is the new best, each written as safely as the
// best round's file. Returns why a file could not be written; empty when all
// went well. A round whose recording grew past what a replay file may hold
// is not kept.
std::string keepWonRound(int strokes, bool newBest);
