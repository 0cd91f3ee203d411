#pragma once

#include "math/vector3.h"

// Where the ball is put at start-up and whenever it must begin again: after
// the hazard, after leaving the course and after a win. World units.
inline const Vector3 startPoint(5.4, 0.5, 6.9);

// The velocity of a new ball, world units per second. A new round after a win
// gives it again, so that the ball drops and settles as it does at start-up.
inline const Vector3 startVelocity(-0.01, 0, -0.01);
