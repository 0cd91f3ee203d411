/*
 * Keeps the ball's motion state in three heap-held vectors and draws a sphere at the stored
 * position. Getters hand out copies and setters overwrite the vectors in place, so a change takes
 * effect only through a setter. The quadric made at construction serves every draw until the
 * destructor frees it.
 */
#include "physics/ball.h"

#include <GL/gl.h>

Ball::Ball()
    : positionVector(std::make_unique<Vector3>(0, 0, 0)),
      velocityVector(std::make_unique<Vector3>(-0.01, 0, -0.01)),
      accelerationVector(std::make_unique<Vector3>(0, 0, 0)),
      quadric(gluNewQuadric()),
      ballRadius(0.1),
      slices(20),
      stacks(20) {}

Ball::~Ball() {
    gluDeleteQuadric(quadric);
}

bool Ball::touches(const CourseElement*) const {
    return false;
}

Vector3 Ball::normal() const {
    // This is a copy, so scaling it to length 1 leaves the stored velocity alone.
    Vector3 direction = velocity();
    direction.setLength(1.0);
    return direction;
}

Vector3 Ball::center() const {
    return position();
}

void Ball::draw() const {
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    const Vector3 at = position();
    // gluSphere centres its sphere on the origin, so the matrix has to move there first.
    glTranslatef(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z));
    gluQuadricTexture(quadric, GL_TRUE);
    gluSphere(quadric, ballRadius, slices, stacks);
    glPopMatrix();
}

Vector3 Ball::position() const {
    return *positionVector;
}

Vector3 Ball::velocity() const {
    return *velocityVector;
}

Vector3 Ball::acceleration() const {
    return *accelerationVector;
}

double Ball::radius() const {
    return ballRadius;
}

void Ball::setPosition(Vector3 position) {
    *positionVector = position;
}

void Ball::setVelocity(Vector3 velocity) {
    *velocityVector = velocity;
}

void Ball::setAcceleration(Vector3 acceleration) {
    *accelerationVector = acceleration;
}

void Ball::setPattern(int, Vector3, Vector3) {}
