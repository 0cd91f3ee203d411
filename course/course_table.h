#pragma once

#include "math/vector3.h"

class Scene;

// Appends the hole's 66 pieces to the scene in the course's order, giving the
// 11 patterned ones their grid as they are added. The scene must hold just
// the ball, so that the blue hazard strip becomes its seventh element.
// green and darkGreen are the two colours of the grass.
void addCoursePieces(Scene& scene, Vector3 green, Vector3 darkGreen);
