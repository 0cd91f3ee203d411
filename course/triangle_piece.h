#pragma once

#include "math/vector3.h"
#include "physics/fixed_piece.h"

// A flat three-cornered piece of the course in one colour. Its contact test
// asks that the ball's centre lie over the triangle itself. It never moves.
class TrianglePiece : public FixedPiece {
public:
    // The triangle (0,0,0), (1,0,0), (0,1,0), pure green.
    TrianglePiece();
    explicit TrianglePiece(Vector3 color);
    TrianglePiece(Vector3 p0, Vector3 p1, Vector3 p2);
    TrianglePiece(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 color);

    // The contact test: bounding sphere, plane, then the angle sum.
    bool touches(const CourseElement* ball) const override;
    // The unit normal of the plane through p0, p1, p2.
    Vector3 normal() const override;
    // 0.25·p0 + 0.25·p1 + 0.5·p2: not the centroid.
    Vector3 center() const override;
    void draw() const override;

    // The greatest distance from center() to a corner.
    double radius() const override;

    // Does nothing: a triangle has no pattern.
    void setPattern(int divisions, Vector3 colorA, Vector3 colorB) override;

    Vector3 plainColor() const;

private:
    Vector3 p0, p1, p2;
    Vector3 color;
    double boundingRadius;
};
