#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/replay_file.h"
#include "platform/event.h"

class Scene;

// Every round is recorded as the inputs that reach the game's handlers; a
// won one is kept as a replay, which the window can play back and which
// anyone can check without a window. The physics gives the same rest points
// to the last bit for the same inputs, and input reaches the handlers only
// while the ball rests, so the inputs alone make the round.

// Recording.

// A round starts (at setup and after a win): the recording holds only what
// the handlers still remember from before it (a key still down, a press that
// armed a swing), as the inputs that made them remember it.
void startRecording();

// The shell's key and mouse hooks: the game's handlers, onKey and onMouse,
// with every input they receive recorded. While a replay is watched, a key
// going down or a button press stops it instead and reaches no handler; the
// other inputs are ignored. V released watches the best round.
void receiveKey(Message message, std::uint64_t virtualKey);
void receiveMouse(Message message, int x, int y);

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

// Watching, in the window.

// The replay plays from the next frame: the round is put aside, the ball
// drops from the start point, each recorded input reaches the handlers at a
// watching pace while the ball rests, and the flights go in real time. When
// the ball is holed (after a moment on the hole), when the inputs run out,
// or when a key or button goes down, the round put aside comes back as it
// was.
void watchReplay(const Replay& replay);

// True from watchReplay until the round is given back.
bool watchingReplay();

// The replay being watched, if any, stops now and the round comes back: a
// key or a click does it, and Escape, which otherwise may quit.
void stopReplay();

// The frame's parts of watching. runFrame calls the first before its rules,
// the second when the resting ball is in the hole (instead of the win), the
// third after its rules.
void beginAskedReplay();
void replayHoled();
void feedWatchedReplay();

// Back to the start state: nothing recorded, no replay asked for or watched
// (nothing is given back). The game never needs it; resetGameState calls it.
void resetReplays();

// Checking, without a window.

// The replay's inputs through the game's own handlers and the frame's rules
// (no drawing, no window, no platform) on a scene made by setupCourse, from
// a new ball at the start point. The answer is what --verify prints and its
// exit status: 0 when the round is holed with the last input, in the claimed
// strokes; 1 when it is not.
struct ReplayCheck {
    int status;
    std::string message;
};
ReplayCheck checkReplay(const Replay& replay, Scene& scene);

// Why the replay cannot be played on the played hole: it is a round of
// another hole. Empty when it is this hole's.
std::string otherHole(const Replay& replay);

// --verify FILE: reads and checks the file on the played hole, prints the
// answer to out, or a file it cannot read or a round of another hole to err
// with status 2.
int verifyReplayFile(const std::string& path, std::ostream& out, std::ostream& err);
