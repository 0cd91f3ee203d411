#include "game/stroke.h"

#include <cmath>

#include "game/process_state.h"

namespace {

// Turns the club's swing speed (degrees) into the stroke's speed.
constexpr double speedFactor = 0.3;
// The stroke's angle above the horizontal, radians.
constexpr double loft = 0.785;

}  // namespace

// The stroke: along the club's aim, lofted, its speed from the swing step.
Vector3 strikeVelocity(double swingSpeed) {
    const double s = swingSpeed * speedFactor;
    const double pi = std::acos(-1.0);
    const double a = club.aimAngle() * pi / 180;
    const double horizontal = std::cos(loft) * s;
    return Vector3(std::sin(a) * horizontal, std::fabs(std::sin(loft) * s),
                   std::cos(a) * horizontal);
}

NextStrike nextStrike() {
    double angle = club.swingAngle();
    NextStrike next{club.swingSpeed(), 0, false};
    while (angle != strikeAngle) {
        const double swung = swungAngle(angle, -swingStep);
        next.swingSpeed = swung - angle;
        angle = swung;
        ++next.swingSteps;
    }
    next.fullStep = next.swingSpeed == -swingStep;
    return next;
}
