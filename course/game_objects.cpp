#include "course/game_objects.h"

#include <cmath>

// Constructed in this order before the entry point runs, destroyed in the
// reverse order after it returns: all four live in this one file for that.
Camera camera;
double clubTurnStep = 18 / std::acos(-1.0);
Club club(Vector3(5, 0.5, 7));
QuadPiece hole(Vector3(1.25, 0.1, 2.75), Vector3(1.25, 0.1, 3.25), Vector3(0.75, 0.1, 3.25),
               Vector3(0.75, 0.1, 2.75), Vector3(0, 0, 0));

Ball* ball = nullptr;
BallMover* mover = nullptr;
