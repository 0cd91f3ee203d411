#pragma once

class Scene;

// Builds the hole into the empty scene: the ball on the start point, the
// mover, the 66 course pieces with their patterns; starts the frame timer.
// Returns 1 when the game must not run, 0 otherwise.
int setupGame(Scene& scene);
