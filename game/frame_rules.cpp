#include "game/frame_rules.h"

#include <cmath>

#include "game/process_state.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"

namespace {

// World units from the camera to the ball after a stop.
constexpr double cameraDistance = 5.0;
// A ball whose centre is lower than this has left the course: no piece lies
// below y = -0.5.
constexpr double lowestBallHeight = -1.0;
// The rule that sends this ball back now, if any: it touches one of the
// scene's hazards or has fallen below the course.
SendBack sendBackRule(const Scene& scene, const CourseElement& ballElement) {
    for (const CourseElement* hazard : scene.hazards()) {
        if (hazard->touches(&ballElement)) {
            return SendBack::hazard;
        }
    }
    if (ballElement.position().y < lowestBallHeight) {
        // Or it would fall for ever.
        return SendBack::offCourse;
    }
    return SendBack::none;
}

}  // namespace

bool atRest(double speed) {
    return !(speed > 0.0);
}

Motion applyMotionRule(BallMover& ballMover, bool& moving) {
    if (!atRest(ballMover.ballSpeed())) {
        moving = true;
        ballMover.step();
        return Motion::moving;
    }
    if (moving) {
        moving = false;
        return Motion::justStopped;
    }
    return Motion::resting;
}

void reAim(const CourseElement& restingBall) {
    Vector3 dir = hole.position() - restingBall.position();
    dir.setLength(cameraDistance);

    Vector3 eye = restingBall.position() - dir;
    eye.y = camera.eye().y;
    camera.setEye(eye.x, eye.y, eye.z);
    const Vector3 target = restingBall.position();
    camera.setTarget(target.x, target.y, target.z);
    // The first arrow after the stop turns the view by one step from here,
    // not from the angle the last orbit left.
    camera.orbitFromEye();

    club.setPosition(restingBall.position());
    club.reset();

    // The angle from the club's reference direction (0, 0, -1) is unsigned;
    // a stroke at a positive aim goes towards -x, so a hole towards +x needs
    // the negative angle.
    const double pi = std::acos(-1.0);
    const Vector3 reference(0, 0, -1);
    double angle = std::acos(dot(dir, reference) / dir.length()) * (180.0 / pi);
    if (dir.x > 0) {
        angle = -angle;
    }
    club.turn(angle);
}

bool restsInHole(const CourseElement& ballElement, bool moving) {
    return !moving && hole.touches(&ballElement);
}

FrameRules playFrameRules(const RulesBall& played,
                          const std::function<void(const FrameRules&)>& beforeSendBack) {
    FrameRules rules;
    rules.motion = applyMotionRule(played.mover, played.moving);
    if (rules.motion == Motion::justStopped && played.aims) {
        reAim(played.ball);
    }
    rules.holed = restsInHole(played.ball, played.moving);
    if (beforeSendBack) {
        beforeSendBack(rules);
    }
    if (rules.holed) {
        return rules;
    }
    rules.sentBack = sendBackRule(played.scene, played.ball);
    if (rules.sentBack != SendBack::none) {
        played.ball.setPosition(playedCourse().start);
        played.ball.setVelocity(Vector3(0, 0, 0));
    }
    return rules;
}
