#pragma once

#include <functional>

class BallMover;
class CourseElement;
class Scene;

// The rules of a frame that do not draw, in their one order: the motion, the
// re-aim, the win, the send-back. The window's frame, the replay check, the
// stroke preview and the stroke sweep all play them through playFrameRules.

// What the motion rule found at the start of a frame.
enum class Motion { resting, moving, justStopped };

// The rule that sent the ball back to the start point in a frame, if any.
enum class SendBack { none, hazard, offCourse };

// A ball the rules play: the scene it rolls through, whose hazards send it
// back; the ball, the scene's first element or a ball of its own
// that its mover flies past the scene's first; its mover; its motion flag.
// A ball that aims turns the camera and the club to the hole when it stops:
// the round's ball does, a preview's or the sweep's does not.
struct RulesBall {
    Scene& scene;
    CourseElement& ball;
    BallMover& mover;
    bool& moving;
    bool aims;
};

// What one frame's rules did.
struct FrameRules {
    Motion motion = Motion::resting;
    // The ball rests on the hole: a played round is won. A holed ball is not
    // sent back.
    bool holed = false;
    SendBack sentBack = SendBack::none;
};

// One frame's rules: the motion rule (applyMotionRule); the re-aim when the
// ball just stopped, if it aims; the win test; then beforeSendBack, if any,
// with what was found so far, while the ball is still where the motion left
// it (the window draws it there, the preview notes the point); then the
// send-back rules, which put a ball on a hazard or below the course on the
// played course's start point with zero velocity.
FrameRules playFrameRules(const RulesBall& played,
                          const std::function<void(const FrameRules&)>& beforeSendBack = {});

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
// behind the ball on the line from the hole, keeping its height, its orbit
// starting from there; the club reset at the ball and aimed at the hole.
void reAim(const CourseElement& restingBall);

// The win rule, tested in every frame after the motion rule: the ball rests
// on the hole.
bool restsInHole(const CourseElement& ballElement, bool moving);
