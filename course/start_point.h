#pragma once

#include "math/vector3.h"

// The velocity of a new ball, world units per second. A new round after a win
// gives it again, so that the ball drops and settles from the start point as
// it does at start-up.
inline const Vector3 startVelocity(-0.01, 0, -0.01);
