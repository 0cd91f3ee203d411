#pragma once

#include "math/vector3.h"

// What the ball and every course piece answer. The scene holds elements
// through this interface; each class answers what does not fit it with a
// fixed answer or by doing nothing (a piece never moves, the ball has no
// pattern). Vectors cross the interface by value.
class CourseElement {
public:
    CourseElement() = default;
    virtual ~CourseElement() = default;

    // True when the given ball is in contact with this element. Reads only the
    // ball's center(), position() and radius().
    virtual bool touches(const CourseElement* ball) const = 0;
    // The unit normal of the element's surface.
    virtual Vector3 normal() const = 0;
    // The reference point: a piece's centre, the ball's position.
    virtual Vector3 center() const = 0;
    // Draws the element in world coordinates under the current model-view
    // matrix, in its own colour, leaving the matrix stack as it found it.
    virtual void draw() const = 0;

    // World units.
    virtual Vector3 position() const = 0;
    // World units per second.
    virtual Vector3 velocity() const = 0;
    // The last acceleration, world units per second squared.
    virtual Vector3 acceleration() const = 0;
    // The radius of a sphere about center(), world units: a first, coarse bound.
    virtual double radius() const = 0;

    virtual void setPosition(Vector3 position) = 0;
    virtual void setVelocity(Vector3 velocity) = 0;
    virtual void setAcceleration(Vector3 acceleration) = 0;

    // A grid pattern of divisions × divisions cells in two colours.
    virtual void setPattern(int divisions, Vector3 colorA, Vector3 colorB) = 0;
};
