#pragma once

#include "math/vector3.h"

// The flag over the cup, drawn only: it is no piece of the scene, and the
// ball never meets it. World units, above the cup's middle.
constexpr double flagPoleHeight = 0.8;
// The pennant hangs from the pole's top, this long and this tall.
constexpr double pennantLength = 0.35;
constexpr double pennantHeight = 0.22;

// The top of the pole standing in the cup whose middle is the point.
Vector3 flagTop(const Vector3& cup);

// Draws the pole and its pennant with the scene's depth test, so that the
// course hides what stands behind it. Both turn about the pole to face the
// eye, so that the pennant is seen whole from every side. Leaves every
// OpenGL state as it found it.
void drawFlag(const Vector3& cup, const Vector3& eye);
