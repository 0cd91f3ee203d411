#pragma once

#include <memory>

#include <GL/glu.h>

#include "math/vector3.h"
#include "physics/course_element.h"

// The golf ball: the one moving element. It stores its state and draws
// itself; the ball mover moves it.
class Ball : public CourseElement {
public:
    // At (0, 0, 0) with velocity (-0.01, 0, -0.01), not resting. Touches no
    // OpenGL state.
    Ball();
    ~Ball() override;
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    // Set by the ball mover when a slow contact brought the ball to rest,
    // cleared at the start of its next step.
    bool resting = false;

    // Always false: nothing bounces off the ball.
    bool touches(const CourseElement* ball) const override;
    // The direction of motion; not-a-number while the ball is still.
    Vector3 normal() const override;
    // The ball's position.
    Vector3 center() const override;
    // A white sphere, textured by whatever texture is bound and enabled.
    void draw() const override;

    Vector3 position() const override;
    Vector3 velocity() const override;
    Vector3 acceleration() const override;
    // 0.1 world units.
    double radius() const override;

    void setPosition(Vector3 position) override;
    void setVelocity(Vector3 velocity) override;
    void setAcceleration(Vector3 acceleration) override;
    // Does nothing: the ball has no pattern.
    void setPattern(int divisions, Vector3 colorA, Vector3 colorB) override;

private:
    std::unique_ptr<Vector3> positionVector;
    std::unique_ptr<Vector3> velocityVector;
    std::unique_ptr<Vector3> accelerationVector;
    GLUquadric* quadric;
    double ballRadius;  // world units
    int slices;         // sphere subdivisions about the vertical axis
    int stacks;         // sphere subdivisions along the vertical axis
};
