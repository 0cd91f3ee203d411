#pragma once

#include "math/vector3.h"

class CourseElement;

// A thin line on the ground from the resting ball, in the horizontal
// direction that a strike would send the ball now.
struct AimLine {
    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};

    bool operator==(const AimLine& other) const;
};

// World units from the ball's centre to the line's far end.
constexpr double aimLineLength = 1.5;

// Pixels: the width of a line on the ground in the current viewport, which
// follows the window's size.
int groundLineWidth();

// The aim line of the ball at the club's aim, just above the ground under it.
AimLine aimLine(const CourseElement& restingBall);

// Draws it with the scene's depth test, so that walls hide it, in a width
// that follows the window's size. Leaves every OpenGL state as it found it.
void drawAimLine(const AimLine& line);
