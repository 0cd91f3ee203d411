#pragma once

class Scene;

// Builds the played hole (playedCourse) into the empty scene: the cup, the
// putter at its place, the ball on the start point, the mover, the course's
// pieces with their patterns and hazards; starts the frame timer.
// Returns 1 when the game must not run, 0 otherwise. What it makes belongs to
// the game until the process ends; the scene, ball and mover only refer to it.
int setupGame(Scene& scene);

// The course part of setupGame, which touches neither OpenGL nor the
// platform: the cup, the putter, the ball on the start point, the mover and
// the pieces. A replay is checked on it without a window.
void setupCourse(Scene& scene);

// Deletes everything the setups made and clears ball and mover. The game
// never calls it; resetGameState does, between tests.
void deleteGameObjects();
