#pragma once

#include "math/vector3.h"

// The drawing calls of the pieces, which hand OpenGL single-precision values.

// glVertex3f with the point.
void drawVertex(const Vector3& point);
// glColor3f with the colour (red, green, blue in x, y, z).
void setDrawColor(const Vector3& color);
