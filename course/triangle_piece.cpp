#include "course/triangle_piece.h"

#include <cmath>
#include <initializer_list>

#include <GL/gl.h>

#include "course/piece_drawing.h"

namespace {

const Vector3 defaultColor(0, 1, 0);

// 9 units in the last place below 1: the angle sum of a point on the triangle
// may fall this far short of a full turn through rounding alone.
constexpr double fullTurnMargin = 0.999999999999999;

// The direction from corner to point, of length 1; not-a-number when the
// point is the corner.
Vector3 directionFrom(const Vector3& corner, const Vector3& point) {
    Vector3 direction = point - corner;
    direction.setLength(1.0);
    return direction;
}

}  // namespace

TrianglePiece::TrianglePiece()
    : TrianglePiece(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)) {}

TrianglePiece::TrianglePiece(Vector3 pieceColor)
    : TrianglePiece(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), pieceColor) {}

TrianglePiece::TrianglePiece(Vector3 corner0, Vector3 corner1, Vector3 corner2)
    : TrianglePiece(corner0, corner1, corner2, defaultColor) {}

TrianglePiece::TrianglePiece(Vector3 corner0, Vector3 corner1, Vector3 corner2, Vector3 pieceColor)
    : p0(corner0), p1(corner1), p2(corner2), color(pieceColor), boundingRadius(0) {
    for (const Vector3& corner : {p0, p1, p2}) {
        const double d = (center() - corner).length();
        if (d > boundingRadius) {
            boundingRadius = d;
        }
    }
}

bool TrianglePiece::touches(const CourseElement* ball) const {
    const double d = (center() - ball->center()).length();
    if (!(ball->radius() + boundingRadius >= d)) {
        return false;
    }

    const Vector3 n = normal();
    const double planeOffset = -dot(n, p0);
    const Vector3 ballCenter = ball->position();
    const double s = dot(n, ballCenter) + planeOffset;
    if (!(ball->radius() > std::fabs(s))) {
        return false;
    }

    // A point on the triangle sees its three edges under angles that add up
    // to a full turn; a point outside sees them under less. The cosines go to
    // acos unclamped, and a sum that is not a number (the point on a corner,
    // or a cosine rounded beyond ±1) counts as touching.
    const Vector3 foot = ballCenter - n * s;
    const Vector3 a = directionFrom(p0, foot);
    const Vector3 b = directionFrom(p1, foot);
    const Vector3 c = directionFrom(p2, foot);
    const double sum = std::acos(dot(a, b)) + std::acos(dot(b, c)) + std::acos(dot(c, a));
    const double threshold = (fullTurnMargin + fullTurnMargin) * std::acos(-1.0);
    return !(threshold > sum);
}

Vector3 TrianglePiece::normal() const {
    Vector3 n = cross(p1 - p0, p2 - p0);
    n.setLength(1.0);
    return n;
}

Vector3 TrianglePiece::center() const {
    // Halfway from the midpoint of p0–p1 to p2: not the centroid.
    const Vector3 edgeMiddle = p0 + (p1 - p0) * 0.5;
    return edgeMiddle + (p2 - edgeMiddle) * 0.5;
}

void TrianglePiece::draw() const {
    glBegin(GL_POLYGON);
    setDrawColor(color);
    drawVertex(p0);
    drawVertex(p1);
    drawVertex(p2);
    glEnd();
}

double TrianglePiece::radius() const {
    return boundingRadius;
}

void TrianglePiece::setPattern(int, Vector3, Vector3) {}

Vector3 TrianglePiece::plainColor() const {
    return color;
}
