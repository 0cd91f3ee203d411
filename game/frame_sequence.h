#pragma once

#include "game/frame_rules.h"
#include "game/game.h"

class Scene;

// One frame of the game: moves the ball, re-aims the camera and the club when
// the ball comes to rest, draws everything, announces a win, applies the
// hazard and presents the image. Returns whether an OpenGL error was reported.
// The rules run in every frame; the drawing and the present only when the
// picture differs from the one on screen or the window must be drawn again.
// A win presents the ball on the hole before the box appears.
bool runFrame(Scene& scene);

// Whether a frame now would change nothing: the ball rests, its stop has been
// handled, and the window shows the picture of the current state; and when
// the picture next changes with time alone (a notice or the help hint
// going). Until an event comes or that change is due, the loop may wait
// instead of running frames.
Stillness gameIsStill(Scene& scene);
