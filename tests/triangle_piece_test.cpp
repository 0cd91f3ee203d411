#include <cmath>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "course/quad_piece.h"
#include "course/triangle_piece.h"
#include "math/vector3.h"
#include "physics/ball.h"
#include "tests/support/gl_context.h"
#include "tests/support/probe_ball.h"
#include "tests/support/vector_expectations.h"

namespace {

TEST(TrianglePieceTest, ConstructorsSetCornersAndColour) {
    struct Case {
        const char* name;
        TrianglePiece piece;
        Vector3 center, normal, color;
        double radius;
    };
    const Vector3 green(0, 1, 0);
    const Vector3 red(1, 0, 0);
    // Lying in the plane y = 0; the centre (1, 0, 4) is 5 from p1.
    const Vector3 q0(0, 0, 0), q1(4, 0, 0), q2(0, 0, 8);
    const Case cases[] = {
        {"default", TrianglePiece(), Vector3(0.25, 0.5, 0), Vector3(0, 0, 1), green,
         std::sqrt(0.8125)},
        {"colour", TrianglePiece(red), Vector3(0.25, 0.5, 0), Vector3(0, 0, 1), red,
         std::sqrt(0.8125)},
        {"corners", TrianglePiece(q0, q1, q2), Vector3(1, 0, 4), Vector3(0, -1, 0), green, 5},
        {"corners and colour", TrianglePiece(q0, q1, q2, red), Vector3(1, 0, 4), Vector3(0, -1, 0),
         red, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVector(c.piece.center(), c.center);
        expectVector(c.piece.normal(), c.normal);
        expectVector(c.piece.plainColor(), c.color);
        EXPECT_DOUBLE_EQ(c.piece.radius(), c.radius);
    }
}

TEST(TrianglePieceTest, NeverMovesAndHasNoPattern) {
    TrianglePiece piece;
    piece.setPosition(Vector3(5, 5, 5));
    piece.setVelocity(Vector3(5, 5, 5));
    piece.setAcceleration(Vector3(5, 5, 5));
    piece.setPattern(3, Vector3(1, 0, 0), Vector3(0, 0, 1));
    expectVector(piece.position(), Vector3(0.25, 0.5, 0));
    expectVector(piece.velocity(), Vector3(0.25, 0.5, 0));
    expectVector(piece.acceleration(), Vector3(0.25, 0.5, 0));
    expectVector(piece.plainColor(), Vector3(0, 1, 0));
}

// The triangle (0,0,0), (8,0,0), (4,6,0): centre (4, 3, 0), bounding radius 5
// (to p0 and p1), and a probe of radius 2.5, so that the boundary distances
// are exact.
class TriangleContactTest : public ::testing::Test {
protected:
    const double r = 2.5;
    const TrianglePiece piece{Vector3(0, 0, 0), Vector3(8, 0, 0), Vector3(4, 6, 0)};
};

TEST_F(TriangleContactTest, TouchesOnlyOverTheTriangleWithinRadiusOfItsPlane) {
    struct Case {
        const char* name;
        Vector3 at;
        bool touches;
    };
    const Case cases[] = {
        {"over the inside", Vector3(4, 2, 1), true},
        {"below the inside", Vector3(4, 2, -1), true},
        {"exactly r from the plane", Vector3(4, 2, 2.5), false},
        {"just less than r from the plane", Vector3(4, 2, std::nextafter(2.5, 0.0)), true},
        {"over the middle of an edge", Vector3(4, 0, 1), true},
        {"just inside an edge", Vector3(4, 0.001, 0), true},
        {"beside an edge, within r", Vector3(4, -1, 0), false},
        {"beyond a corner, within r", Vector3(-1, -1, 0), false},
        {"projecting exactly onto corner p1", Vector3(8, 0, 1), true},
        {"projecting exactly onto corner p2", Vector3(4, 6, -2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeBall ball(c.at, r);
        EXPECT_EQ(piece.touches(&ball), c.touches);
    }
}

TEST_F(TriangleContactTest, BoundingSphereIncludesItsSurface) {
    // r + boundingRadius = 7.5 from the centre, beyond p0: the bounding test
    // passes (the plane test then reads the position), though the ball lies
    // outside the triangle. A little further it fails.
    const ProbeBall onTheBound(Vector3(-2, -1.5, 0), r);
    const ProbeBall beyond(Vector3(-2.000000001, -1.5, 0), r);
    ASSERT_EQ((piece.center() - onTheBound.center()).length(), r + piece.radius());
    ASSERT_GT((piece.center() - beyond.center()).length(), r + piece.radius());

    EXPECT_FALSE(piece.touches(&onTheBound));
    EXPECT_GT(onTheBound.positionReads, 0);
    EXPECT_FALSE(piece.touches(&beyond));
    EXPECT_EQ(beyond.positionReads, 0);
}

TEST_F(TriangleContactTest, RoundingJustShortOfAFullTurnStillTouches) {
    // Inside the triangle, in its plane: the three angles add up to a little
    // less than 2π through rounding, which the margin allows for.
    const Vector3 at(0.8, 0.1, 0);
    Vector3 a = at - Vector3(0, 0, 0);
    Vector3 b = at - Vector3(8, 0, 0);
    Vector3 c = at - Vector3(4, 6, 0);
    a.setLength(1.0);
    b.setLength(1.0);
    c.setLength(1.0);
    const double sum = std::acos(dot(a, b)) + std::acos(dot(b, c)) + std::acos(dot(c, a));
    ASSERT_LT(sum, 2 * std::acos(-1.0));

    const ProbeBall ball(at, r);
    EXPECT_TRUE(piece.touches(&ball));
}

TEST(TrianglePieceTest, CosineRoundedBeyondOneCountsAsTouching) {
    // On the line through p0 and p1, just beyond p1: the directions from p0
    // and p1 are parallel, and their dot product rounds above 1, so its arc
    // cosine and the angle sum are not a number.
    const Vector3 p0(0, 0, 0), p1(0.3, 0.7, 0), p2(-0.5, 0.5, 0);
    const TrianglePiece piece(p0, p1, p2);
    const Vector3 at = p1 * 1.032;
    Vector3 a = at - p0;
    Vector3 b = at - p1;
    a.setLength(1.0);
    b.setLength(1.0);
    ASSERT_GT(dot(a, b), 1.0);

    const ProbeBall ball(at, 0.1);
    EXPECT_TRUE(piece.touches(&ball));
}

TEST(TrianglePieceTest, BesideAnEdgeOnlyTheQuadTouches) {
    // The default square and the default triangle share the edge from
    // (0,0,0) to (1,0,0); the real ball has radius 0.1.
    struct Case {
        const char* name;
        Vector3 at;
        bool quadTouches, triangleTouches;
    };
    const Case cases[] = {
        {"over both", Vector3(0.2, 0.2, 0.05), true, true},
        {"beside the shared edge, within r", Vector3(0.5, -0.05, 0), true, false},
        {"beside the shared edge, beyond r", Vector3(0.5, -0.15, 0), false, false},
    };
    const QuadPiece quad;
    const TrianglePiece triangle;
    Ball ball;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball.setPosition(c.at);
        EXPECT_EQ(quad.touches(&ball), c.quadTouches);
        EXPECT_EQ(triangle.touches(&ball), c.triangleTouches);
    }
}

TEST(TrianglePieceTest, DegeneratePiecesNeverTouch) {
    struct Case {
        const char* name;
        TrianglePiece piece;
    };
    const Case cases[] = {
        {"corners on one line", TrianglePiece(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0))},
        {"two equal corners", TrianglePiece(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 0))},
        {"one point", TrianglePiece(Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(1, 1, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeBall ball(c.piece.center(), 0.5);
        EXPECT_FALSE(c.piece.touches(&ball));
    }
}

class TrianglePieceDrawTest : public GlContextTest {};

TEST_F(TrianglePieceDrawTest, DrawsOneTriangleInItsColour) {
    struct Case {
        const char* name;
        TrianglePiece piece;
        std::array<int, 3> color;
    };
    const Case cases[] = {
        {"default", TrianglePiece(), {0, 255, 0}},
        {"coloured", TrianglePiece(Vector3(1, 0.5, 0.25)), {255, 128, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        lookAtPlane(0, 1, 0, 1);
        c.piece.draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(colorNear(pixel(2, 2), c.color));
        EXPECT_TRUE(colorNear(pixel(60, 2), c.color));
        EXPECT_TRUE(colorNear(pixel(2, 60), c.color));
        EXPECT_TRUE(colorNear(pixel(20, 20), c.color));
        EXPECT_TRUE(colorNear(pixel(40, 40), {0, 0, 0}));
        EXPECT_TRUE(colorNear(pixel(62, 62), {0, 0, 0}));
    }
}

}  // namespace
