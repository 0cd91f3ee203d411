#pragma once

#include <cstdint>
#include <vector>

#include "game/replay_file.h"
#include "game/stroke.h"
#include "platform/event.h"

// Keys act on release (releaseActs): left and right arrows orbit the view and
// turn the club, up and down zoom, F1 and H show or hide the help, P shows or
// hides the next stroke's path. W and Page Up swing the club one step up,
// also at the bottom of the swing; S, Page Down and Space one step down, and
// at the bottom they strike, as the mouse does. Backspace puts the club's
// swing back as a rest leaves it, the aim kept. R starts the round again from
// the tee: no strokes, the best kept, the ball dropped at the start. V (watch
// the best round) and M (the sound on or off) are the router's
// (GolfGame::key): they reach these handlers and do nothing here.
void onKey(Message message, std::uint64_t virtualKey);

// A left press followed by a move swings the club one step, or strikes the
// ball when the club is at the bottom of its swing. A strike counts a stroke.
void onMouse(Message message, int x, int y);

// The one rule of keys acting on release: a key-up acts only when a key-down
// came since the last key-up, so that a key pressed while the ball moved (its
// key-down dropped) does nothing when it is released at rest.
bool releaseActs(Message message);

// Escape went down at this counter reading; returns whether the game quits.
// With no stroke of the round played it quits at once; otherwise the first
// asks for a second (a notice, for three seconds), and a second within that
// time quits.
bool onEscape(std::int64_t now);

// What the handlers remember between events.
struct PlayerInputState {
    bool keyDown = false;   // a key-down has come since the last key-up
    bool dragging = false;  // a left press has armed one swing step or strike
    int pressX = 0;         // where the arming press was, client pixels
    int pressY = 0;
};

PlayerInputState playerInputState();
// The inputs that make fresh handlers remember what these remember now: a
// key-down for a key still down, and the press that armed a swing. A new
// round's recording starts with them.
std::vector<RecordedInput> rememberedInputs();
// Puts back what playerInputState gave: a replay watched in the middle of a
// round gives the round back as it was.
void restorePlayerInput(const PlayerInputState& state);

// Back to the start state: no key down and no drag armed. The game never
// needs it; resetGameState calls it, so that each test starts as a fresh
// process does.
void resetPlayerInput();
