#pragma once

#include "math/vector3.h"
#include "physics/course_element.h"

// A stand-in for the ball in contact tests: a sphere at a chosen point with a
// chosen radius, so that boundary cases can use numbers that are exact in
// binary floating point. It counts how often it is asked for its position,
// which a piece does only once the ball has passed the bounding test.
class ProbeBall : public CourseElement {
public:
    ProbeBall(Vector3 centre, double radius) : at(centre), size(radius) {}

    bool touches(const CourseElement*) const override { return false; }
    Vector3 normal() const override { return Vector3(0, 0, 0); }
    Vector3 center() const override { return at; }
    void draw() const override {}
    Vector3 position() const override {
        ++positionReads;
        return at;
    }
    Vector3 velocity() const override { return Vector3(0, 0, 0); }
    Vector3 acceleration() const override { return Vector3(0, 0, 0); }
    double radius() const override { return size; }
    void setPosition(Vector3 position) override { at = position; }
    void setVelocity(Vector3) override {}
    void setAcceleration(Vector3) override {}
    void setPattern(int, Vector3, Vector3) override {}

    mutable int positionReads = 0;

private:
    Vector3 at;
    double size;
};
