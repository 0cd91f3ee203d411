#pragma once

#include "math/vector3.h"
#include "physics/fixed_piece.h"

// A flat four-cornered piece of the course, p0 → p1 → p2 → p3 around its
// edge, drawn plain in its colour or as a two-colour grid. It never moves.
class QuadPiece : public FixedPiece {
public:
    // The unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0), pure green.
    QuadPiece();
    explicit QuadPiece(Vector3 color);
    QuadPiece(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);
    QuadPiece(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 color);

    // The contact test: bounding sphere, plane, then the four edges.
    bool touches(const CourseElement* ball) const override;
    // The unit normal of the plane through p0, p1, p2.
    Vector3 normal() const override;
    // The midpoint of the diagonal p0–p2.
    Vector3 center() const override;
    void draw() const override;

    // Half the diagonal p0–p2.
    double radius() const override;

    // A grid of divisions × divisions cells; 0 draws plain, a negative count
    // draws nothing.
    void setPattern(int divisions, Vector3 colorA, Vector3 colorB) override;

    // The pattern as set; 0 divisions for a plain piece.
    int patternDivisions() const;
    Vector3 patternColorA() const;
    Vector3 patternColorB() const;
    Vector3 plainColor() const;

private:
    void drawPlain() const;
    // Two passes over the cells: colorA on the odd cells, colorB on the even.
    void drawPattern() const;
    // One pass: the cells for which the parity flag, starting at parity and
    // inverted before each cell, comes out true. stepU and stepV are a cell's
    // edges along p0 → p1 and p1 → p2.
    void drawCells(const Vector3& stepU, const Vector3& stepV, bool parity) const;

    Vector3 p0, p1, p2, p3;
    Vector3 color;
    double boundingRadius;
    int divisions;
    Vector3 colorA;  // the odd cells in visiting order
    Vector3 colorB;  // the even cells, cell (0, 0) among them
};
