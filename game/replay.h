#pragma once

#include <cstdint>
#include <string>

#include "game/recording.h"
#include "game/replay_file.h"
#include "platform/event.h"

class Scene;

// A won round kept as a replay (game/recording.h) can be played back in the
// window and checked by anyone without a window.

// Watching, in the window.

// The replay plays from the next frame: the player's round is put aside (the
// ball, the view, the club, the strokes, what the handlers remember, the
// recording, the help and the preview shown or hidden), the ball
// drops from the start point, each recorded input reaches the handlers at a
// watching pace while the ball rests, and the flights go in real time. When
// the ball is holed (after a moment on the hole), when the inputs run out,
// or when a key or button goes down, the round put aside comes back as it
// was.
void watchReplay(const Replay& replay);

// V: the best round kept as a replay plays from the next frame; without one,
// a notice says so at this counter reading, and a file that is there but
// cannot be read is named on standard error.
void watchBestRound(std::int64_t now);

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

// Back to the start state: no replay asked for or watched (nothing is given
// back). The game never needs it; resetGameState calls it.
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
