#pragma once

class Ball;
class CourseElement;
class Scene;

// The simulation step: 1/60 second, matching the frame rate.
constexpr double frameTime = 1.0 / 60.0;

// Which rules move the ball; anything that stores strokes to play them again
// names it, as the same strokes under other rules end elsewhere.
// 1: the design's rest rule, which any slow contact that lasts brings to rest.
// 2: a vertical piece never brings the ball to rest: a ball cannot rest
//    against a wall in the air, so it bounces off and gravity takes it down.
// 3: a ball already moving away from a piece it touches is not bounced: the
//    mirror turned it back into the piece, and it could sink and stay there.
constexpr int rulesVersion = 3;

// Advances the ball one frame at a time: bounces it off every piece it
// touches, decides when a slow contact brings it to rest, then integrates
// gravity and drag with semi-implicit Euler.
class BallMover {
public:
    // Holds both without owning them.
    BallMover(Ball* ball, Scene* scene);

    // One frame: the contact pass over every element after the first, then,
    // unless a contact brought the ball to rest, the integration.
    void step();

    // The answer to the ball's contact with one element: reflection in the
    // element's plane, damping, and the rest rule, which a vertical piece
    // never meets; a ball that is not brought to rest and already moves
    // away from the element keeps its velocity instead of the reflection.
    // Leaves the position as it was. Called by step.
    void collide(CourseElement* element);

    // The length of the ball's velocity, world units per second.
    double ballSpeed() const;

private:
    Ball* ball;
    Scene* scene;
    double mass;  // the ball's mass
    double drag;  // linear drag coefficient, per second
};
