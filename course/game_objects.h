#pragma once

#include "club/club.h"
#include "course/quad_piece.h"
#include "math/camera.h"

class Ball;
class BallMover;

// The game's global objects outside the scene, constructed in this order
// before the entry point runs (no window or OpenGL context exists yet).
extern Camera camera;
// Degrees the club turns per arrow release: 0.1 radian.
extern double clubTurnStep;
extern Club club;
// The cup: a black square at (1, 0.1, 3), not in the scene.
extern QuadPiece hole;

// Filled by the game setup; the scene holds the same ball first.
extern Ball* ball;
extern BallMover* mover;
