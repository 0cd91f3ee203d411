#include "physics/ball_mover.h"

#include <cmath>

#include "physics/ball.h"
#include "physics/scene.h"

namespace {

// The constant force on the ball, along minus y.
const Vector3 gravityForce(0, -0.49, 0);
// The share of the velocity a bounce keeps.
constexpr double restitution = 0.9;
// World units per second: a slower bounce that does not carry the ball clear
// of the piece within one frame brings it to rest, unless the piece is a wall.
constexpr double restSpeed = 2.0;
// A piece whose unit normal has a vertical part smaller than this is a wall,
// which holds nothing up: the course's walls have exactly 0, its steepest
// slope 0.12. The course's normals point up or down, so the size counts.
constexpr double leastSupport = 0.1;

bool holdsBallUp(const Vector3& unitNormal) {
    return std::fabs(unitNormal.y) >= leastSupport;
}

// True when the velocity already takes the ball's centre further from the
// piece's plane on the side where it lies; whichever way the normal points,
// the two products then share their sign. A centre in the plane, or a
// velocity along it, is not moving away.
bool movingAway(const Vector3& normal, const Vector3& fromPiece, const Vector3& velocity) {
    const double side = dot(normal, fromPiece);
    const double heading = dot(normal, velocity);
    return (side > 0.0 && heading > 0.0) || (side < 0.0 && heading < 0.0);
}

}  // namespace

BallMover::BallMover(Ball* movedBall, Scene* walkedScene)
    : ball(movedBall), scene(walkedScene), mass(0.05), drag(0.01) {}

double BallMover::ballSpeed() const {
    return ball->velocity().length();
}

void BallMover::step() {
    // The contact pass. The first element is the ball itself; the pass stops
    // once a contact has brought the ball to rest.
    if (ball->resting) {
        ball->resting = false;
    } else {
        Scene::Iterator element = scene->begin();
        ++element;
        while (element != scene->end()) {
            if (ball->velocity().length() == 0.0) {
                break;
            }
            collide(*element);
            ++element;
        }
    }
    if (ball->resting) {
        return;
    }

    Vector3 force(0, 0, 0);
    force += gravityForce;
    force += ((ball->velocity() * -1.0) * mass) * drag;

    const double inverseMass = 1.0 / mass;
    const Vector3 acceleration = force * inverseMass;
    ball->setAcceleration(acceleration);

    // Semi-implicit Euler: the position moves with the new velocity.
    const Vector3 velocity = ball->velocity() + acceleration * frameTime;
    ball->setVelocity(velocity);
    ball->setPosition(ball->position() + velocity * frameTime);
}

void BallMover::collide(CourseElement* element) {
    if (!element->touches(ball)) {
        return;
    }
    Vector3 n = element->normal();
    const bool canRest = holdsBallUp(n);
    Vector3 v = ball->velocity();
    const Vector3 before = v;
    const bool leaving = movingAway(n, ball->position() - element->center(), v);

    // n becomes the projection of the reversed velocity onto the normal line.
    const double cosine = dot(n, v * -1.0) / (v.length() * n.length());
    n.setLength(v.length() * cosine);

    // Mirror the velocity in the piece's plane, then damp it.
    const Vector3 w = v + n;
    v = n + w;
    v *= restitution;

    // The rest rule looks one frame ahead with the new velocity, for a ball
    // that leaves the piece too: a slow one whose look-ahead still touches
    // comes to rest.
    const Vector3 saved = ball->position();
    ball->setPosition(saved + v * frameTime);
    if (canRest && element->touches(ball) && v.length() < restSpeed) {
        ball->resting = true;
        ball->setVelocity(Vector3(0, 0, 0));
    } else {
        // A ball still inside a piece while it leaves it keeps its velocity:
        // the mirror would turn it back into the piece.
        ball->setVelocity(leaving ? before : v);
    }
    ball->setPosition(saved);
}
