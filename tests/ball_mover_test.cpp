#include <cmath>

#include <gtest/gtest.h>

#include "course/course_table.h"
#include "course/quad_piece.h"
#include "math/vector3.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"
#include "tests/support/vector_expectations.h"

namespace {

// A quad piece that counts its contact tests.
class CountingQuad : public QuadPiece {
public:
    using QuadPiece::QuadPiece;
    bool touches(const CourseElement* ball) const override {
        ++touchesCalls;
        return QuadPiece::touches(ball);
    }
    mutable int touchesCalls = 0;
};

// A 10 × 10 floor in the plane y = 0 with normal (0, 1, 0).
CountingQuad makeFloor() {
    return CountingQuad(Vector3(-5, 0, 5), Vector3(5, 0, 5), Vector3(5, 0, -5), Vector3(-5, 0, -5));
}

// The same floor with its corners the other way round: normal (0, -1, 0).
CountingQuad makeUpsideDownFloor() {
    return CountingQuad(Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5), Vector3(-5, 0, 5));
}

// One step of flight without contact, in the mover's order of operations:
// mass 0.05, drag 0.01, gravity force (0, -0.49, 0), semi-implicit Euler.
struct Flight {
    Vector3 acceleration, velocity, position;
};

Flight freeFlight(const Vector3& position, const Vector3& velocity) {
    Vector3 force(0, 0, 0);
    force += Vector3(0, -0.49, 0);
    force += ((velocity * -1.0) * 0.05) * 0.01;
    const Vector3 acceleration = force * (1.0 / 0.05);
    const Vector3 newVelocity = velocity + acceleration * (1.0 / 60.0);
    return {acceleration, newVelocity, position + newVelocity * (1.0 / 60.0)};
}

// The ball, a floor under it and the scene that holds both.
class BallMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.add(&ball);
        scene.add(&floor);
    }

    void place(const Vector3& position, const Vector3& velocity) {
        ball.setPosition(position);
        ball.setVelocity(velocity);
    }

    Ball ball;
    CountingQuad floor = makeFloor();
    Scene scene;
    BallMover mover{&ball, &scene};
};

TEST(BallMoverFlightTest, OneStepOfFreeFlight) {
    Ball ball;
    CountingQuad farPiece(Vector3(-5, -10, 5), Vector3(5, -10, 5), Vector3(5, -10, -5),
                          Vector3(-5, -10, -5));
    Scene scene;
    scene.add(&ball);
    scene.add(&farPiece);
    BallMover mover(&ball, &scene);
    ball.setPosition(Vector3(0, 0.5, 0));
    ball.setVelocity(Vector3(1, 0, 0));

    mover.step();

    EXPECT_EQ(farPiece.touchesCalls, 1);
    EXPECT_FALSE(ball.resting);
    const Flight expected = freeFlight(Vector3(0, 0.5, 0), Vector3(1, 0, 0));
    expectExactly(ball.acceleration(), expected.acceleration);
    expectExactly(ball.velocity(), expected.velocity);
    expectExactly(ball.position(), expected.position);

    EXPECT_DOUBLE_EQ(ball.acceleration().x, -0.01);
    EXPECT_DOUBLE_EQ(ball.acceleration().y, -9.8);
    EXPECT_DOUBLE_EQ(ball.velocity().x, 1 - 0.01 / 60);
    EXPECT_DOUBLE_EQ(ball.velocity().y, -9.8 / 60);
    EXPECT_DOUBLE_EQ(ball.position().x, (1 - 0.01 / 60) / 60);
    EXPECT_DOUBLE_EQ(ball.position().y, 0.5 - 9.8 / 3600);
    EXPECT_EQ(ball.position().z, 0.0);
}

TEST_F(BallMoverTest, CollideReflectsDampsAndAppliesTheRestRule) {
    // The ball's radius is 0.1; the look-ahead moves it by the new velocity
    // for one frame. A ball already moving away from the piece's plane, on
    // its own side of it, keeps its velocity unless it comes to rest. Each
    // case holds whichever way the piece's normal points.
    struct Case {
        const char* name;
        Vector3 position, velocity, newVelocity;
        bool resting;
    };
    const Case cases[] = {
        {"fast bounce, look-ahead still touching", Vector3(0, 0.05, 0), Vector3(3, -3, 0),
         Vector3(2.7, 2.7, 0), false},
        {"approaching from below", Vector3(0, -0.05, 0), Vector3(3, 3, 0), Vector3(2.7, -2.7, 0),
         false},
        {"slow bounce, look-ahead still touching", Vector3(0, 0.05, 0), Vector3(0, -2, 0),
         Vector3(0, 0, 0), true},
        {"slow bounce, look-ahead clear of the piece", Vector3(0, 0.08, 0), Vector3(0, -2, 0),
         Vector3(0, 1.8, 0), false},
        {"parallel to the piece", Vector3(0, 0.05, 0), Vector3(3, 0, 0), Vector3(2.7, 0, 0),
         false},
        {"moving away above", Vector3(0, 0.05, 0), Vector3(3, 3, 0), Vector3(3, 3, 0), false},
        {"moving away below", Vector3(0, -0.05, 0), Vector3(3, -3, 0), Vector3(3, -3, 0), false},
        {"slow and moving away, look-ahead still touching", Vector3(0, 0.05, 0), Vector3(0, 1, 0),
         Vector3(0, 0, 0), true},
        {"centre in the plane", Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(0, -2.7, 0), false},
        {"no contact", Vector3(0, 0.5, 0), Vector3(0, -2, 0), Vector3(0, -2, 0), false},
    };
    CountingQuad upsideDown = makeUpsideDownFloor();
    for (CountingQuad* piece : {&floor, &upsideDown}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (piece == &floor ? "" : ", normal down"));
            place(c.position, c.velocity);
            ball.resting = false;
            mover.collide(piece);
            expectNear(ball.velocity(), c.newVelocity);
            EXPECT_EQ(ball.resting, c.resting);
            expectExactly(ball.position(), c.position);
        }
    }
}

TEST_F(BallMoverTest, ABallLeavingAPieceKeepsItsVelocityToTheLastBit) {
    const Vector3 leaving(0.3, 2.9, -1.7);
    place(Vector3(0, 0.05, 0), leaving);
    mover.collide(&floor);
    expectExactly(ball.velocity(), leaving);
}

TEST(BallMoverSeamTest, ABallOnASeamOfTwoFlatPiecesIsBouncedOnceAndRisesClear) {
    // Two floors in the plane y = 0 that meet along x = 0, the ball on the
    // seam, touching both: the second finds it already leaving.
    CountingQuad left(Vector3(-5, 0, 5), Vector3(0, 0, 5), Vector3(0, 0, -5), Vector3(-5, 0, -5));
    CountingQuad right(Vector3(0, 0, 5), Vector3(5, 0, 5), Vector3(5, 0, -5), Vector3(0, 0, -5));
    CountingQuad whole = makeFloor();
    const Vector3 start(0, 0.05, 0);
    const Vector3 velocity(1, -3, 0);
    Ball ball;
    Scene scene;
    scene.add(&ball);
    scene.add(&left);
    scene.add(&right);
    BallMover mover(&ball, &scene);
    ball.setPosition(start);
    ball.setVelocity(velocity);
    // The same ball on one whole floor.
    Ball twin;
    Scene twinScene;
    twinScene.add(&twin);
    twinScene.add(&whole);
    BallMover twinMover(&twin, &twinScene);
    twin.setPosition(start);
    twin.setVelocity(velocity);

    mover.step();
    twinMover.step();

    expectExactly(ball.velocity(), twin.velocity());
    expectExactly(ball.position(), twin.position());
    for (int frame = 0; frame < 10; ++frame) {
        mover.step();
    }
    EXPECT_GT(ball.position().y, ball.radius());
}

TEST(BallMoverRestTest, OnlyAPieceThatHoldsTheBallUpBringsItToRest) {
    // Each piece passes through the origin with the given unit normal; the
    // ball bounces straight off it at 2.0, slow enough to rest, and the
    // look-ahead still touches it.
    struct Case {
        const char* name;
        Vector3 normal;
        bool resting;
    };
    const double slopeY = 0.12;  // the course's steepest slope
    const double wallY = std::nextafter(0.1, 0.0);
    const Case cases[] = {
        {"a wall", Vector3(1, 0, 0), false},
        {"a wall facing the other way", Vector3(0, 0, -1), false},
        {"almost a wall", Vector3(std::sqrt(1 - wallY * wallY), wallY, 0), false},
        {"the steepest slope", Vector3(std::sqrt(1 - slopeY * slopeY), slopeY, 0), true},
        {"a floor whose normal points down", Vector3(0, -1, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two directions along the piece, and its corners 5 units out.
        Vector3 along = cross(c.normal, std::fabs(c.normal.y) < 0.5 ? Vector3(0, 1, 0)
                                                                     : Vector3(1, 0, 0));
        along.setLength(5);
        const Vector3 across = cross(c.normal, along);
        QuadPiece piece(along + across, along - across, across - along, (along + across) * -1.0);
        Ball ball;
        Scene scene;
        scene.add(&ball);
        scene.add(&piece);
        BallMover mover(&ball, &scene);
        const Vector3 start = c.normal * 0.05;
        ball.setPosition(start);
        ball.setVelocity(c.normal * -2.0);

        mover.collide(&piece);

        EXPECT_EQ(ball.resting, c.resting);
        expectNear(ball.velocity(), c.resting ? Vector3(0, 0, 0) : c.normal * 1.8);
        expectExactly(ball.position(), start);
    }
}

// The speed before a straight-down bounce that leaves exactly the given speed
// after the damping.
double speedBeforeBounce(double after) {
    double before = after / 0.9;
    for (int tries = 0; tries < 8 && 0.9 * before != after; ++tries) {
        before = std::nextafter(before, 0.9 * before < after ? 10.0 : 0.0);
    }
    return before;
}

TEST_F(BallMoverTest, ARestSpeedOfExactlyTwoStillBounces) {
    struct Case {
        const char* name;
        double speedAfter;
        bool resting;
    };
    const Case cases[] = {
        {"exactly 2.0", 2.0, false},
        {"just below 2.0", std::nextafter(2.0, 0.0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = speedBeforeBounce(c.speedAfter);
        ASSERT_EQ(0.9 * before, c.speedAfter);
        place(Vector3(0, 0.05, 0), Vector3(0, -before, 0));
        ball.resting = false;
        mover.collide(&floor);
        EXPECT_EQ(ball.resting, c.resting);
        expectExactly(ball.velocity(), Vector3(0, c.resting ? 0 : c.speedAfter, 0));
    }
}

TEST_F(BallMoverTest, AStepWhoseContactBringsTheBallToRestDoesNotIntegrate) {
    CountingQuad secondFloor = makeFloor();
    scene.add(&secondFloor);
    place(Vector3(0, 0.05, 0), Vector3(0, -2, 0));

    mover.step();

    EXPECT_TRUE(ball.resting);
    EXPECT_EQ(floor.touchesCalls, 2);
    EXPECT_EQ(secondFloor.touchesCalls, 0);
    expectExactly(ball.velocity(), Vector3(0, 0, 0));
    expectExactly(ball.position(), Vector3(0, 0.05, 0));
    expectExactly(ball.acceleration(), Vector3(0, 0, 0));
}

TEST_F(BallMoverTest, AStepStartingAtRestTestsNoContactAndIntegrates) {
    place(Vector3(0, 0.05, 0), Vector3(1, 0, 0));
    ball.resting = true;

    mover.step();

    EXPECT_FALSE(ball.resting);
    EXPECT_EQ(floor.touchesCalls, 0);
    const Flight expected = freeFlight(Vector3(0, 0.05, 0), Vector3(1, 0, 0));
    expectExactly(ball.acceleration(), expected.acceleration);
    expectExactly(ball.velocity(), expected.velocity);
    expectExactly(ball.position(), expected.position);
}

TEST_F(BallMoverTest, TwoPiecesTouchedInOneStepReflectInSceneOrder) {
    // A slope of 45 degrees through the plane x + y = 0.1 crosses the floor
    // under the ball: the ball touches both.
    CountingQuad slope(Vector3(1.1, -1, 1), Vector3(-0.9, 1, 1), Vector3(-0.9, 1, -1),
                             Vector3(1.1, -1, -1));
    scene.add(&slope);
    const Vector3 start(0, 0.05, 0);
    const Vector3 velocity(-1, -3, 0);
    place(start, velocity);

    mover.step();

    // The same contacts one by one: floor, then slope, then the integration
    // alone on a scene without pieces.
    Ball twin;
    Scene twinScene;
    twinScene.add(&twin);
    BallMover twinMover(&twin, &twinScene);
    twin.setPosition(start);
    twin.setVelocity(velocity);
    twinMover.collide(&floor);
    twinMover.collide(&slope);
    expectNear(twin.velocity(), Vector3(-2.43, 0.81, 0));
    twinMover.step();

    expectExactly(ball.velocity(), twin.velocity());
    expectExactly(ball.position(), twin.position());
    expectExactly(ball.acceleration(), twin.acceleration());

    // The other order gives another velocity: the slope, first, finds the
    // ball already leaving it and leaves the velocity alone.
    Ball reversed;
    reversed.setPosition(start);
    reversed.setVelocity(velocity);
    BallMover reversedMover(&reversed, &twinScene);
    reversedMover.collide(&slope);
    reversedMover.collide(&floor);
    expectNear(reversed.velocity(), Vector3(-0.9, 2.7, 0));
}

TEST(BallMoverCourseTest, AStrokeMovesTheBallClearOfWhereTheStartBoxWallOnceHeldIt) {
    // Three strokes from the tee once left the ball at rest here, half inside
    // the start box's wall along x = 4.5; this stroke, the one that moved it
    // least from there, moved it 0.019.
    const Vector3 trapped(4.5545030317640522, 0.098789575643991989, 5.6693915571545563);
    const Vector3 stroke(-1.9162793841648031, 2.1204755433160978, -0.91184252589099168);
    Ball ball;
    Scene scene;
    scene.add(&ball);
    addCoursePieces(scene, builtInCourse());
    BallMover mover(&ball, &scene);
    ball.setPosition(trapped);
    ball.setVelocity(stroke);
    ball.resting = true;

    int frames = 0;
    do {
        mover.step();
    } while (ball.velocity().length() > 0.0 && ++frames < 600);

    EXPECT_TRUE(ball.resting);
    EXPECT_GT((ball.position() - trapped).length(), 0.2) << exactText(ball.position());
    for (auto element = scene.begin() + 1; element != scene.end(); ++element) {
        delete *element;
    }
}

}  // namespace
