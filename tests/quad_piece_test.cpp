/*
 * Checks a flat four-cornered piece in three ways: the values derived from its corners, its
 * contact with a ball, and the pixels it draws. The contact tests put probe balls on and just past
 * each limit, with sizes chosen so that the limits are exact in doubles. The drawing tests need a
 * GL context and read pixels back from a view that the unit square fills, so a cell of the pattern
 * maps directly to a place in the frame.
 */
#include <cmath>
#include <string>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "course/quad_piece.h"
#include "math/vector3.h"
#include "tests/support/gl_context.h"
#include "tests/support/probe_ball.h"
#include "tests/support/vector_expectations.h"

namespace {

TEST(QuadPieceTest, ConstructorsSetCornersAndColour) {
    struct Case {
        const char* name;
        QuadPiece piece;
        Vector3 center, normal, color;
        double radius;
    };
    const Vector3 green(0, 1, 0);
    const Vector3 red(1, 0, 0);
    // A 6 × 8 rectangle standing in the plane x = 1, p0 → p1 along z.
    const Vector3 q0(1, 0, 0), q1(1, 0, 6), q2(1, 8, 6), q3(1, 8, 0);
    // The centre is the midpoint of p0 and p2, and the radius is half that diagonal: for the
    // standing rectangle (1, 4, 3) and √(8² + 6²) / 2 = 5. The normal follows the order of the
    // corners: (0, 0, 6) × (0, 8, 0) points along negative x.
    const Case cases[] = {
        {"default", QuadPiece(), Vector3(0.5, 0.5, 0), Vector3(0, 0, 1), green, std::sqrt(2.0) / 2},
        {"colour", QuadPiece(red), Vector3(0.5, 0.5, 0), Vector3(0, 0, 1), red, std::sqrt(2.0) / 2},
        {"corners", QuadPiece(q0, q1, q2, q3), Vector3(1, 4, 3), Vector3(-1, 0, 0), green, 5},
        {"corners and colour", QuadPiece(q0, q1, q2, q3, red), Vector3(1, 4, 3), Vector3(-1, 0, 0),
         red, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVector(c.piece.center(), c.center);
        expectVector(c.piece.normal(), c.normal);
        expectVector(c.piece.plainColor(), c.color);
        EXPECT_DOUBLE_EQ(c.piece.radius(), c.radius);
        EXPECT_EQ(c.piece.patternDivisions(), 0);
        expectVector(c.piece.patternColorA(), Vector3(0, 0, 0));
        expectVector(c.piece.patternColorB(), Vector3(0, 0, 0));
    }
}

TEST(QuadPieceTest, NeverMovesAndStoresItsPattern) {
    QuadPiece piece;
    piece.setPosition(Vector3(5, 5, 5));
    piece.setVelocity(Vector3(5, 5, 5));
    piece.setAcceleration(Vector3(5, 5, 5));
    // The setters above have no effect: all three getters are expected to give the centre of the
    // default piece.
    expectVector(piece.position(), Vector3(0.5, 0.5, 0));
    expectVector(piece.velocity(), Vector3(0.5, 0.5, 0));
    expectVector(piece.acceleration(), Vector3(0.5, 0.5, 0));

    piece.setPattern(3, Vector3(1, 0, 0), Vector3(0, 0, 1));
    EXPECT_EQ(piece.patternDivisions(), 3);
    expectVector(piece.patternColorA(), Vector3(1, 0, 0));
    expectVector(piece.patternColorB(), Vector3(0, 0, 1));
}

// A 6 × 8 rectangle in the plane z = 0: centre (3, 4, 0), bounding radius 5,
// and a probe of radius 2.5, so that the boundary distances (2.5 from the
// plane, 7.5 from the centre, 8 + 2.5 from the line of edge 0) are exact.
class QuadContactTest : public ::testing::Test {
protected:
    const double r = 2.5;
    const Vector3 p0{0, 0, 0}, p1{6, 0, 0}, p2{6, 8, 0}, p3{0, 8, 0};
    const QuadPiece piece{p0, p1, p2, p3};

    bool touchesAt(const Vector3& at) const {
        const ProbeBall ball(at, r);
        return piece.touches(&ball);
    }
};

TEST_F(QuadContactTest, BoundaryCasesOfBoundPlaneAndEdges) {
    // The next double above each limit, the smallest step that can turn a touch into a miss.
    const double above7_5 = std::nextafter(7.5, 8.0);
    const double above10 = std::nextafter(10.0, 11.0);
    const double above10_5 = std::nextafter(10.5, 11.0);
    struct Case {
        const char* name;
        Vector3 at;
        bool touches;
    };
    // The plane limit excludes equality, while the sphere and edge limits include it. The point
    // (7.5, 10, 0) is (4.5, 6, 0) from the centre, a distance of 7.5 = 2.5 + 5, and touches.
    // Passing an edge shows as distance from the opposite one: (8.5, 4, 0) is 8.5 = 2.5 + 6 from
    // edge 3 and touches, while 8.6 is too far though still inside the sphere.
    const Case cases[] = {
        {"over the middle, within r of the plane", Vector3(3, 4, 1), true},
        {"exactly r from the plane", Vector3(3, 4, 2.5), false},
        {"exactly r below the plane", Vector3(3, 4, -2.5), false},
        {"just less than r from the plane", Vector3(3, 4, std::nextafter(2.5, 0.0)), true},
        {"exactly r + boundingRadius from the centre, beyond corner p2", Vector3(7.5, 10, 0), true},
        {"just beyond the bounding sphere", Vector3(above7_5, above10, 0), false},
        {"edge 0 distance exactly r + length of edge 1 (r beyond edge 2)", Vector3(3, 10.5, 0),
         true},
        {"just beyond that", Vector3(3, above10_5, 0), false},
        {"r beyond edge 1", Vector3(8.5, 4, 0), true},
        {"more than r beyond edge 1", Vector3(8.6, 4, 0), false},
        {"r beyond edge 0", Vector3(3, -2.5, 0), true},
        {"more than r beyond edge 3", Vector3(-2.6, 4, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(touchesAt(c.at), c.touches);
    }

    // The distances the boundary cases rely on are exact.
    EXPECT_EQ((piece.center() - Vector3(7.5, 10, 0)).length(), r + piece.radius());
    EXPECT_GT((piece.center() - Vector3(above7_5, above10, 0)).length(), r + piece.radius());
    // The length of the cross product over the length of the edge is the distance from the edge's
    // line: 63 / 6 = 10.5, which equals 2.5 + 8. If this failed, the table would be testing
    // rounding and not the limits.
    EXPECT_EQ(cross(Vector3(3, 10.5, 0) - p0, p1 - p0).length() / (p1 - p0).length(),
              r + (p1 - p2).length());
    EXPECT_GT(cross(Vector3(3, above10_5, 0) - p0, p1 - p0).length() / (p1 - p0).length(),
              r + (p1 - p2).length());
}

TEST(QuadPieceTest, BoundingTestUsesTheDiagonalP0P2Only) {
    // A rhombus whose diagonal p1–p3 (6 long) is three times p0–p2: a ball over
    // the piece near p3 lies outside the bounding sphere.
    const QuadPiece piece(Vector3(-1, 0, 0), Vector3(0, -3, 0), Vector3(1, 0, 0), Vector3(0, 3, 0));
    // The sphere has radius 1 around the origin, so with a ball of 0.5 it reaches 1.5. A ball at y
    // = 2 is refused although the piece extends to y = 3 there; one at y = 1 passes.
    const ProbeBall overThePiece(Vector3(0, 2, 0), 0.5);
    const ProbeBall nearTheMiddle(Vector3(0, 1, 0), 0.5);
    EXPECT_FALSE(piece.touches(&overThePiece));
    EXPECT_TRUE(piece.touches(&nearTheMiddle));
}

TEST(QuadPieceTest, DegeneratePiecesNeverTouch) {
    struct Case {
        const char* name;
        QuadPiece piece;
    };
    // Each piece has an edge of no length or its first three corners on one line, so an edge
    // direction or the normal cannot be formed.
    const Case cases[] = {
        {"p0 equals p1", QuadPiece(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 0),
                                   Vector3(0, 1, 0))},
        {"p2 equals p3", QuadPiece(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0),
                                   Vector3(1, 1, 0))},
        {"p0, p1, p2 on one line", QuadPiece(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0),
                                             Vector3(0, 1, 0))},
        {"all corners equal", QuadPiece(Vector3(1, 1, 0), Vector3(1, 1, 0), Vector3(1, 1, 0),
                                        Vector3(1, 1, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ball sits on the piece's centre, so the bounding sphere cannot be what refuses it.
        const ProbeBall ball(c.piece.center(), 0.5);
        EXPECT_FALSE(c.piece.touches(&ball));
    }
}

// The unit square seen face on: the viewport's 64 × 64 pixels cover it.
class QuadPieceDrawTest : public GlContextTest {
protected:
    void SetUp() override {
        // The base class goes first, because the view can be set only once there is a GL context.
        GlContextTest::SetUp();
        lookAtPlane(0, 1, 0, 1);
    }

    // The pixel at the middle of cell (i, j) of an n × n grid on the square.
    static std::array<int, 3> cellPixel(int n, int i, int j) {
        // Multiplying before dividing keeps the integer result near the cell's middle, away from
        // the borders: for n = 3 and a width of 64 the columns are 10, 32 and 53.
        return pixel((2 * i + 1) * width / (2 * n), (2 * j + 1) * height / (2 * n));
    }
};

TEST_F(QuadPieceDrawTest, PlainPieceFillsItsOutlineInItsColour) {
    QuadPiece(Vector3(1, 0.5, 0.25)).draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const auto& at : {std::array<int, 2>{1, 1}, {32, 32}, {62, 62}, {1, 62}}) {
        EXPECT_TRUE(colorNear(pixel(at[0], at[1]), {255, 128, 64})) << at[0] << ", " << at[1];
    }

    // A triangle-shaped quad leaves the rest of the frame black.
    glClear(GL_COLOR_BUFFER_BIT);
    // With p2 equal to p3 the piece still draws, though such a piece touches no ball. Its slanted
    // edge is x + y = 1, so pixel (10, 10) lies inside and (54, 54) outside.
    QuadPiece(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 1, 0)).draw();
    EXPECT_TRUE(colorNear(pixel(10, 10), {0, 255, 0}));
    EXPECT_TRUE(colorNear(pixel(54, 54), {0, 0, 0}));
}

TEST_F(QuadPieceDrawTest, PatternsAlternateTheTwoColoursOverTheCells) {
    struct Case {
        int divisions;
        // Cell (i, j) is at index i·n + j: i along p0 → p1 (x), j along
        // p1 → p2 (y). 'B' the second colour, 'A' the first.
        std::string cells;
    };
    // Even indices are B and odd ones A. With n = 2 the parity of 2i + j depends on j alone, which
    // gives stripes; with n = 3 it changes with both i and j, which gives a checkerboard.
    const Case cases[] = {
        {1, "B"},
        {2, "BABA"},       // stripes along x, alternating along y
        {3, "BABABABAB"},  // checkerboard, B at the corners and the centre
    };
    const std::array<int, 3> colorA = {255, 0, 0};
    const std::array<int, 3> colorB = {0, 0, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        glClear(GL_COLOR_BUFFER_BIT);
        // White is neither pattern colour, so a fall back to the plain colour would fail the
        // check.
        QuadPiece piece(Vector3(1, 1, 1));
        piece.setPattern(c.divisions, Vector3(1, 0, 0), Vector3(0, 0, 1));
        piece.draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        for (int i = 0; i < c.divisions; ++i) {
            for (int j = 0; j < c.divisions; ++j) {
                const char expected = c.cells[static_cast<std::size_t>(i * c.divisions + j)];
                EXPECT_TRUE(colorNear(cellPixel(c.divisions, i, j),
                                      expected == 'A' ? colorA : colorB))
                    << "cell " << i << ", " << j;
            }
        }
    }
}

TEST_F(QuadPieceDrawTest, NegativeDivisionsDrawNothing) {
    QuadPiece piece(Vector3(1, 1, 1));
    // Zero divisions mean the plain fill, but a negative count does not fall back to it: the white
    // piece must leave the whole frame black.
    piece.setPattern(-2, Vector3(1, 0, 0), Vector3(0, 0, 1));
    piece.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(colorNear(cellPixel(4, i, j), {0, 0, 0})) << "cell " << i << ", " << j;
        }
    }
}

}  // namespace
