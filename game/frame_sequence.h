#pragma once

#include "game/frame_rules.h"
#include "game/game.h"

class BallMover;
class CourseElement;
class Scene;

// One frame of the game: moves the ball, re-aims the camera and the club when
// the ball comes to rest, draws everything, announces a win, applies the
// hazard and presents the image. Returns whether an OpenGL error was reported.
// The rules run in every frame; the drawing and the present only when the
// picture differs from the one on screen or the window must be drawn again.
// A win presents the ball on the hole before the box appears.
bool runFrame(Scene& scene);

// The window system lost the picture on screen (the window was exposed,
// shown or restored): the next frame draws it again.
void redrawWindow();

// Whether a frame now would change nothing: the ball rests, its stop has been
// handled, and the window shows the picture of the current state; and when
// the picture next changes with time alone (a notice or the help hint
// going). Until an event comes or that change is due, the loop may wait
// instead of running frames.
Stillness gameIsStill(Scene& scene);

// The rules of the frame that do not draw. runFrame applies them; the stroke
// sweep plays them without a window.

// The one test of whether a ball of the given speed (world units per second)
// is at rest, for the motion rule and for the loop's wait alike: any speed
// that is not above 0 is rest. A speed that is not a number is rest too, so
// that a broken velocity neither steps for ever nor keeps the loop awake,
// and the next strike gives the ball a sound one.
bool atRest(double speed);

// The ball's motion, first in every frame: a ball not at rest is
// moving, so the flag is set and the mover steps it once; a ball at rest
// while the flag is still set has just stopped, so the flag is cleared and
// the caller re-aims. The camera does not follow the moving ball.
Motion applyMotionRule(BallMover& ballMover, bool& moving);

// The re-aim of the frame that finds the ball just stopped: the camera 5 units
// behind the ball on the line from the hole, keeping its height; the club
// reset at the ball and aimed at the hole.
void reAim(const CourseElement& restingBall);

// The win rule, tested in every frame after the motion rule: the ball rests
// on the hole.
bool restsInHole(const CourseElement& ballElement, bool moving);

// The rule that sends this ball back now, if any: it touches one of the
// scene's hazards or has fallen below the course.
SendBack sendBackRule(const Scene& scene, const CourseElement& ballElement);

// Tested in every frame: the scene's ball, when a rule sends it back, is put
// on the start point with zero velocity.
SendBack applySendBackRules(Scene& scene);
