#pragma once

class Scene;

// One frame of the game: moves the ball, re-aims the camera and the club when
// the ball comes to rest, draws everything, announces a win, applies the
// hazard and presents the image. Returns whether an OpenGL error was reported.
bool runFrame(Scene& scene);
