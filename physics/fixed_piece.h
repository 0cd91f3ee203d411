#pragma once

#include "math/vector3.h"
#include "physics/course_element.h"

// A course element that never moves: its position, velocity and
// acceleration each answer center(), and setting them does nothing. The
// pieces of the course derive from it and answer the rest.
class FixedPiece : public CourseElement {
public:
    Vector3 position() const override;
    Vector3 velocity() const override;
    Vector3 acceleration() const override;

    void setPosition(Vector3 position) override;
    void setVelocity(Vector3 velocity) override;
    void setAcceleration(Vector3 acceleration) override;
};
