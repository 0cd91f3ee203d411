#include "game/frame_sequence.h"

#include <cmath>

#include <gtest/gtest.h>

#include "course/start_point.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "physics/ball.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vector_expectations.h"

namespace {

// The frame sequence on the whole course, after the drop at start.
class FrameSequenceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_EQ(framesUntilRest(), teeDropFrames);
    }

    // Pixels of the club head's greys, which nothing else on the course has.
    static int clubPixels() {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto [r, g, b] = pixel(x, y);
                count += r == g && g == b && r > 110 && r < 250;
            }
        }
        return count;
    }
};

TEST_F(FrameSequenceTest, SendsTheBallBackToTheStartAndReAimsFromThere) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 velocity;
    };
    const Case cases[] = {
        {"on the hazard strip", {2, 0.05, 4.5}, {0.5, -1, 0}},
        {"on the hazard strip, slowly", {7, 0.09, 4.1}, {0, -0.001, 0}},
        {"fallen off the course", {9, -1.0001, 3}, {0.5, -6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartGame();
        framesUntilRest();
        const double eyeHeight = camera.eye().y;
        ball->setPosition(c.position);
        ball->setVelocity(c.velocity);

        runFrame(*scene);
        EXPECT_TRUE(ballMoving);
        expectExactly(ball->position(), playedCourse().start);
        EXPECT_EQ(ball->velocity().length(), 0.0);

        runFrame(*scene);
        EXPECT_FALSE(ballMoving);
        expectNear(camera.eye(), Vector3(9.1331, eyeHeight, 10.2089), 1e-4);
        EXPECT_EQ(camera.eye().y, eyeHeight);
        expectExactly(camera.target(), playedCourse().start);
        EXPECT_NEAR(club.aimAngle(), 48.564, 1e-3);
        // The ball stays at the start.
        expectExactly(ball->position(), playedCourse().start);
    }
}

TEST_F(FrameSequenceTest, ABallStruckOffTheCourseComesBackToTheStart) {
    // From the top of the ramp towards larger x, over the wall at x = 8.
    ball->setPosition(Vector3(5.8051987063506783, 0.47869815692958279, 3.9520305378710958));
    ball->setVelocity(Vector3(3, 4, 0));
    EXPECT_EQ(framesUntilRest(), 65) << "it falls below the course and is sent back";
    expectExactly(ball->position(), playedCourse().start);
    expectExactly(camera.target(), playedCourse().start);
}

TEST_F(FrameSequenceTest, LetsABallFallAsLowAsTheChute) {
    ball->setPosition(Vector3(9, -0.95, 3));
    ball->setVelocity(Vector3(0, 0, 0.1));
    runFrame(*scene);
    EXPECT_TRUE(ballMoving);
    EXPECT_LT(ball->position().y, -0.95);
    EXPECT_GT(ball->position().z, 3.0);
}

// The re-aim moves the eye; the first arrow after it turns the view by one
// orbit step about the ball from there, as every later arrow does.
TEST_F(FrameSequenceTest, TheFirstArrowAfterAStopTurnsTheViewByOneStep) {
    const Vector3 restPoints[] = {{6, 0.1, 6}, {0.5, 0.1, 6}, {0.2, 0.1, 1}, {7, 0.1, 2}};
    for (const Vector3& restPoint : restPoints) {
        SCOPED_TRACE("at x " + std::to_string(restPoint.x) + ", z " + std::to_string(restPoint.z));
        // An earlier orbit far from where this re-aim puts the eye.
        camera.orbit(2.0);
        stopBallAt(restPoint);
        runFrame(*scene);
        for (const std::uint64_t key : {VirtualKey::left, VirtualKey::right, VirtualKey::right}) {
            const Vector3 from = camera.eye() - camera.target();
            pressKey(key);
            const Vector3 to = camera.eye() - camera.target();
            const double turned =
                std::atan2(from.x * to.z - from.z * to.x, from.x * to.x + from.z * to.z);
            EXPECT_NEAR(turned, key == VirtualKey::left ? 0.01 : -0.01, 1e-12);
            EXPECT_NEAR(std::hypot(to.x, to.z), std::hypot(from.x, from.z), 1e-12);
            EXPECT_EQ(to.y, from.y);
        }
    }
}

TEST_F(FrameSequenceTest, AimsTheStrokeAtTheHoleFromEitherSide) {
    struct Case {
        const char* name;
        Vector3 restPoint;  // at the hole's height, so that the aim has no tilt
    };
    const Case cases[] = {
        {"hole towards smaller x", {6, 0.1, 6}},
        {"hole towards larger x", {0.5, 0.1, 6}},
        {"hole straight ahead", {1, 0.1, 6}},
        {"hole behind, towards larger x", {0.2, 0.1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stopBallAt(c.restPoint);
        runFrame(*scene);
        ASSERT_FALSE(ballMoving);
        expectExactly(camera.target(), c.restPoint);

        // Two swing steps down and the strike.
        for (int press = 0; press < 3; ++press) {
            onMouse(Message::LeftButtonDown, 200, 200);
            onMouse(Message::MouseMove, 200, 250);
        }
        const Vector3 stroke = ball->velocity();
        const Vector3 toHole = hole.position() - c.restPoint;
        const double horizontalStroke = std::hypot(stroke.x, stroke.z);
        const double horizontalToHole = std::hypot(toHole.x, toHole.z);
        EXPECT_NEAR(stroke.x / horizontalStroke, toHole.x / horizontalToHole, 1e-12);
        EXPECT_NEAR(stroke.z / horizontalStroke, toHole.z / horizontalToHole, 1e-12);
        ball->setVelocity(Vector3(0, 0, 0));
    }
}

TEST_F(FrameSequenceTest, AnnouncesAWinOnceAndStartsANewRound) {
    const Vector3 onTheHole(1, 0.15, 3);
    ball->setPosition(onTheHole);
    ASSERT_TRUE(hole.touches(ball));
    ball->setVelocity(Vector3(0.5, 0, 0));
    runFrame(*scene);
    EXPECT_TRUE(platform.boxes.empty()) << "a moving ball does not win";

    stopBallAt(onTheHole);
    const int swapsBefore = platform.swaps;
    std::size_t boxesAtSwap = 1;
    platform.onSwap = [&] { boxesAtSwap = platform.boxes.size(); };
    runFrame(*scene);
    EXPECT_EQ(boxesAtSwap, 0u) << "the ball on the hole is presented before the box";
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].first.substr(0, 9), "You win!\n");
    EXPECT_EQ(platform.boxes[0].second, "Winner");
    EXPECT_EQ(platform.swaps, swapsBefore + 1);

    // The new round: the ball drops from the start point as at start-up.
    expectExactly(ball->position(), playedCourse().start);
    expectExactly(ball->velocity(), Vector3(-0.01, 0, -0.01));
    EXPECT_EQ(framesUntilRest(), teeDropFrames);
    expectExactly(ball->position(), teeRestPoint);
    expectExactly(camera.target(), teeRestPoint);
    EXPECT_NEAR(club.aimAngle(), teeAimAngle, 1e-9);
    for (int frame = 0; frame < 10; ++frame) {
        runFrame(*scene);
    }
    EXPECT_EQ(platform.boxes.size(), 1u);
}

TEST_F(FrameSequenceTest, DrawsTheClubOnlyWhileTheBallRests) {
    usePerspective();
    camera.zoom(0.4);
    runFrame(*scene);
    EXPECT_GT(clubPixels(), 0);

    // A tiny push: the ball hardly moves, but the frame finds it moving.
    ball->setVelocity(Vector3(0, 1e-6, 0));
    runFrame(*scene);
    EXPECT_TRUE(ballMoving);
    EXPECT_EQ(clubPixels(), 0);
}

// The rules in their order on the round's ball: what runs before the
// send-back sees the ball where the motion left it, a holed ball is never
// sent back, and only a ball that aims moves the camera.
TEST_F(FrameSequenceTest, TheFrameRulesRunInTheirOrder) {
    const Vector3 onTheHole(1, 0.15, 3);
    const Vector3 onTheStrip(2, 0.05, 4.5);
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 velocity;
        bool moving;  // the flag before the frame
        bool aims;
        FrameRules expected;
        Vector3 after;
    };
    const Case cases[] = {
        {"onto the hazard strip",
         onTheStrip,
         {0.5, -1, 0},
         true,
         true,
         {Motion::moving, false, SendBack::hazard},
         playedCourse().start},
        {"stopped on the hole",
         onTheHole,
         {0, 0, 0},
         true,
         true,
         {Motion::justStopped, true, SendBack::none},
         onTheHole},
        {"stopped on the hole, not aiming",
         onTheHole,
         {0, 0, 0},
         true,
         false,
         {Motion::justStopped, true, SendBack::none},
         onTheHole},
        {"resting on the strip",
         onTheStrip,
         {0, 0, 0},
         false,
         true,
         {Motion::resting, false, SendBack::hazard},
         playedCourse().start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Camera before = camera;
        ball->setPosition(c.position);
        ball->setVelocity(c.velocity);
        bool moving = c.moving;
        int seen = 0;
        const FrameRules rules = playFrameRules(
            {*scene, *ball, *mover, moving, c.aims}, [&](const FrameRules& found) {
                ++seen;
                EXPECT_EQ(found.motion, c.expected.motion);
                EXPECT_EQ(found.sentBack, SendBack::none) << "not yet";
                EXPECT_NE(ball->position().z, playedCourse().start.z) << "where the motion left it";
            });
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(rules.motion, c.expected.motion);
        EXPECT_EQ(rules.holed, c.expected.holed);
        EXPECT_EQ(rules.sentBack, c.expected.sentBack);
        expectExactly(ball->position(), c.after);
        const bool reAimed = camera.target() != before.target();
        EXPECT_EQ(reAimed, c.aims && c.expected.motion == Motion::justStopped);
        camera = before;
    }
}

// The motion rule and the loop's wait share one test of rest: a ball that
// the rule leaves resting lets the loop wait, and one it steps does not.
TEST_F(FrameSequenceTest, TheMotionRuleAndTheWaitAgreeOnRest) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        Vector3 velocity;
        bool atRest;
    };
    const Case cases[] = {
        {"no speed", Vector3(0, 0, 0), true},
        {"minus zero", Vector3(-0.0, 0, -0.0), true},
        {"the slightest push", Vector3(0, 1e-6, 0), false},
        {"a speed that is not a number", Vector3(nan, 0, 0), true},
        {"a speed that is not a number, in every part", Vector3(nan, nan, nan), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stopBallAt(teeRestPoint);
        runFrame(*scene);
        ASSERT_TRUE(gameIsStill(*scene).still);

        ball->setVelocity(c.velocity);
        EXPECT_EQ(atRest(ball->velocity().length()), c.atRest);
        EXPECT_EQ(gameIsStill(*scene).still, c.atRest) << "the wait";
        bool moving = false;
        EXPECT_EQ(applyMotionRule(*mover, moving), c.atRest ? Motion::resting : Motion::moving);
        EXPECT_EQ(moving, !c.atRest);
    }
}

// A window the window system has just made too large for the renderer is
// not drawn or presented in that frame, which still moves the ball; the next
// frame that finds it back within the limit draws and presents.
TEST_F(FrameSequenceTest, NeitherDrawsNorPresentsWhileTheWindowIsTooLarge) {
    ball->setVelocity(Vector3(0, 3, 0));  // up in the air for a while
    runFrame(*scene);
    ASSERT_TRUE(ballMoving);
    const int swapsBefore = platform.swaps;
    const Vector3 before = ball->position();
    GLfloat gameClear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, gameClear);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(gameClear[0], gameClear[1], gameClear[2], gameClear[3]);

    platform.oversizedChecks = 1;
    runFrame(*scene);
    EXPECT_EQ(platform.swaps, swapsBefore);
    EXPECT_TRUE(colorNear(pixel(width / 2, height / 2), {255, 0, 255})) << "drawn";
    EXPECT_NE(ball->position().y, before.y) << "the ball stood still";

    runFrame(*scene);
    EXPECT_EQ(platform.swaps, swapsBefore + 1);
    EXPECT_FALSE(colorNear(pixel(width / 2, height / 2), {255, 0, 255})) << "not drawn";
}

// Two hundred arrow releases either way stop at the zoom's limits, where
// the course is still drawn, also after the re-aim that keeps the eye's height.
TEST_F(FrameSequenceTest, TheCourseStaysInViewAtEitherZoomLimit) {
    struct Case {
        const char* name;
        std::uint64_t key;
    };
    const Case cases[] = {{"down: farther", VirtualKey::down}, {"up: nearer", VirtualKey::up}};
    const auto coursePixels = [] {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto [r, g, b] = pixel(x, y);
                count += r + g + b > 0;
            }
        }
        return count;
    };
    usePerspective();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int release = 0; release < 200; ++release) {
            pressKey(c.key);
        }
        runFrame(*scene);
        EXPECT_GT(coursePixels(), width * height / 40);

        stopBallAt(Vector3(1.5, 0.1, 6.5));
        runFrame(*scene);
        EXPECT_GT(coursePixels(), width * height / 40) << "after the re-aim";
    }
}

}  // namespace
