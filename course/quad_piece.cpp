#include "course/quad_piece.h"

#include <cmath>

#include <GL/gl.h>

#include "course/piece_drawing.h"

namespace {

const Vector3 defaultColor(0, 1, 0);

// The distance in space from point to the infinite line through from and to.
double distanceToLine(const Vector3& point, const Vector3& from, const Vector3& to) {
    return cross(point - from, to - from).length() / (to - from).length();
}

}  // namespace

QuadPiece::QuadPiece()
    : QuadPiece(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)) {}

QuadPiece::QuadPiece(Vector3 pieceColor)
    : QuadPiece(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0),
                pieceColor) {}

QuadPiece::QuadPiece(Vector3 corner0, Vector3 corner1, Vector3 corner2, Vector3 corner3)
    : QuadPiece(corner0, corner1, corner2, corner3, defaultColor) {}

QuadPiece::QuadPiece(Vector3 corner0, Vector3 corner1, Vector3 corner2, Vector3 corner3,
                     Vector3 pieceColor)
    : p0(corner0),
      p1(corner1),
      p2(corner2),
      p3(corner3),
      color(pieceColor),
      boundingRadius((corner0 - corner2).length() / 2.0),
      divisions(0),
      colorA(0, 0, 0),
      colorB(0, 0, 0) {}

bool QuadPiece::touches(const CourseElement* ball) const {
    // Each comparison is written so that a not-a-number (a degenerate piece)
    // fails it.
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

    // Each edge's distance is compared with the length of the edge after it:
    // the piece's width across that edge, for a rectangle.
    const double h0 = distanceToLine(ballCenter, p0, p1);
    const double h1 = distanceToLine(ballCenter, p1, p2);
    const double h2 = distanceToLine(ballCenter, p2, p3);
    const double h3 = distanceToLine(ballCenter, p3, p0);
    if (!(h0 <= ball->radius() + (p1 - p2).length())) {
        return false;
    }
    if (!(h1 <= ball->radius() + (p2 - p3).length())) {
        return false;
    }
    if (!(h2 <= ball->radius() + (p3 - p0).length())) {
        return false;
    }
    if (!(h3 <= ball->radius() + (p0 - p1).length())) {
        return false;
    }
    return true;
}

Vector3 QuadPiece::normal() const {
    Vector3 n = cross(p1 - p0, p2 - p0);
    n.setLength(1.0);
    return n;
}

Vector3 QuadPiece::center() const {
    return p0 + (p2 - p0) * 0.5;
}

void QuadPiece::draw() const {
    if (divisions == 0) {
        drawPlain();
    } else {
        drawPattern();
    }
}

void QuadPiece::drawPlain() const {
    glBegin(GL_POLYGON);
    setDrawColor(color);
    drawVertex(p0);
    drawVertex(p1);
    drawVertex(p2);
    drawVertex(p3);
    glEnd();
}

void QuadPiece::drawPattern() const {
    const Vector3 stepU = (p1 - p0) * (1.0 / divisions);
    const Vector3 stepV = (p2 - p1) * (1.0 / divisions);
    setDrawColor(colorA);
    drawCells(stepU, stepV, true);
    setDrawColor(colorB);
    drawCells(stepU, stepV, false);
}

void QuadPiece::drawCells(const Vector3& stepU, const Vector3& stepV, bool parity) const {
    // One flag over all cells in visiting order, not reset at a row's start;
    // a cell is drawn when the flag is true after its inversion. With no cells
    // (a negative count) nothing is drawn.
    for (int i = 0; i < divisions; ++i) {
        for (int j = 0; j < divisions; ++j) {
            parity = !parity;
            if (parity) {
                glBegin(GL_POLYGON);
                drawVertex(p0 + stepU * i + stepV * j);
                drawVertex(p0 + stepU * (i + 1) + stepV * j);
                drawVertex(p0 + stepU * (i + 1) + stepV * (j + 1));
                drawVertex(p0 + stepU * i + stepV * (j + 1));
                glEnd();
            }
        }
    }
}

double QuadPiece::radius() const {
    return boundingRadius;
}

void QuadPiece::setPattern(int cellsPerSide, Vector3 oddColor, Vector3 evenColor) {
    divisions = cellsPerSide;
    colorA = oddColor;
    colorB = evenColor;
}

int QuadPiece::patternDivisions() const {
    return divisions;
}

Vector3 QuadPiece::patternColorA() const {
    return colorA;
}

Vector3 QuadPiece::patternColorB() const {
    return colorB;
}

Vector3 QuadPiece::plainColor() const {
    return color;
}
