#pragma once

#include <vector>

#include "course/course.h"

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

// Deletes everything the setups made and clears ball and mover: before
// another hole is built, and in resetGameState between tests.
void deleteGameObjects();

// The holes N and B go through, in order: the built-in hole, then the holes
// of the data folder's holes/ (NN-name.toml, in their names' order) that
// read and are not the built-in one; a played hole from elsewhere first.
// A shipped hole that does not read is reported on standard error.
std::vector<Course> shippedCourses();

// The game at rest moves to the hole: the old one's pieces go, the new one
// is built in the same scene, a new round starts on it with its own best,
// and its name shows.
void changeCourse(Scene& scene, const Course& course);
