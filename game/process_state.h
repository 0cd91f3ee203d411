#pragma once

#include <cstdint>
#include <string>

#include <GL/gl.h>

#include "club/club.h"
#include "course/course.h"
#include "course/quad_piece.h"
#include "math/camera.h"
#include "platform/platform.h"

class Ball;
class BallMover;

// Every piece of process-wide state of the game, with who writes it and when.
// A new one goes here, with its writers, and into the tests' resetGameState
// (tests/support/game_state.h).

// The platform the shell and the game run on. runShell sets it before
// anything else; the game only reads it. Tests set it with resetGameState.
Platform& platform();
void setPlatform(Platform& running);

// The shell's state.
// The window's drawing surface: written by the shell when the window is
// created, held for the whole run; the frame presents to it.
extern DeviceContext deviceContext;
// Written by the shell: made current when the window is created, deleted
// (and set to null) when it closes.
extern RenderContext renderContext;
// Ticks per second of the counter, 0 for none: written once by the game
// setup, read by the shell's pacing.
extern std::int64_t counterFrequency;
// The counter reading at which the last frame wait ended: written by the
// game setup (the start), by the shell at the first frame, which does not
// wait, and then by the shell's pacing after every wait.
extern std::int64_t lastFrameCounter;
// True while the ball moves: written only by the frame, set in every frame
// that starts with the ball moving and cleared in the first that finds it at
// rest. The shell drops events taken while it is true, but a close request,
// which it keeps until it is false.
extern bool ballMoving;

// The game's objects outside the scene, constructed in this order before the
// entry point runs (no window or OpenGL context exists yet).
// Written by the frame's re-aim after every stop and by the arrow keys.
extern Camera camera;
// Degrees the club turns per arrow release: 0.1 radian.
extern const double clubTurnStep;
// Where the club stands before the first re-aim.
extern const Vector3 clubStart;
// Written by the frame's re-aim after every stop, by the arrow keys (its aim)
// and by the mouse (its swing).
extern Club club;
// The cup: a black square, not in the scene; at (1, 0.1, 3) until the
// course's setup puts it where the played course has it.
extern QuadPiece hole;
// Written once by the game setup; the scene holds the same ball first. The
// strike sets its velocity; the mover, the send-back rules and the new round
// after a win move it.
extern Ball* ball;
// Written once by the game setup; the frame steps it.
extern BallMover* mover;

// The hole being played, as data, and its identity (courseIdentity): the
// built-in hole unless the command line chose another. Written by
// playCourse, before the setup builds it; read by the setup, the rules that
// put the ball on its start, the scorecard (its name, par and best round) and
// the replays (its identity).
const Course& playedCourse();
const std::string& playedCourseIdentity();
// The identity of the built-in hole (course/course_table.h).
const std::string& builtInCourseIdentity();
void playCourse(const Course& course);

// State private to one file is one struct of that file with default member
// values, put back at once by assignment in its reset; docs/architecture.md
// lists them, and resetGameState calls every reset.

// Shows the "OpenGL Error" box for a non-zero code and tells whether it did.
bool reportGlError(GLenum code);
