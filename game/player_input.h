#pragma once

#include <cstdint>

#include "math/vector3.h"
#include "platform/event.h"

// Keys act on release: left and right arrows orbit the view and turn the
// club, up and down zoom, F1 and H show or hide the help.
void onKey(Message message, std::uint64_t virtualKey);

// A left press followed by a move swings the club one step, or strikes the
// ball when the club is at the bottom of its swing. A strike counts a stroke.
void onMouse(Message message, int x, int y);

// The velocity, world units per second, that a strike gives the ball at the
// club's aim for the given swing speed in degrees (negative at every strike).
Vector3 strikeVelocity(double swingSpeed);

// The strike that swinging the club only down from where it is now leads to.
struct NextStrike {
    double swingSpeed;  // degrees: -10 after a full step, -9 after the clamped one from the top
    int swingSteps;     // press-and-moves before the one that strikes
    bool fullStep;      // the last step is a whole swing step, not clamped at the bottom
};
NextStrike nextStrike();

// Back to the start state: no key down and no drag armed. The game never
// needs it; resetGameState calls it, so that each test starts as a fresh
// process does.
void resetPlayerInput();
