#pragma once

#include "math/vector3.h"

// The strike the club gives the ball: what the input handlers play, the aim
// line points along and the stroke preview flies.

// Degrees the club swings per armed move.
constexpr double swingStep = 10.0;
// The bottom of the swing, degrees (the club's lowest): an armed move there
// strikes instead.
constexpr double strikeAngle = 6.0;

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
