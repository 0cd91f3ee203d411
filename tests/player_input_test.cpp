/*
 * Sends mouse and key messages to the input handlers and checks what they do to the global club,
 * camera, ball and stroke count. No frame runs between messages, so a struck ball keeps its launch
 * velocity for the test to read. The expected angles share one set of numbers: the club rests at
 * 26, swings 10 a step and stops at 135 at the top and at 6 at the bottom, where the next step
 * strikes. The globals carry over between table cases, so each table loop calls SetUp again.
 */
#include "game/player_input.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "course/start_point.h"
#include "game/process_state.h"
#include "game/scorecard.h"
#include "physics/ball.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "tests/support/scripted_platform.h"

namespace {

// The input handlers on the global camera and club and on a ball of the
// test's own, each case from the start state.
class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState(platform);
        ball = &testBall;
        // With the ball still at the start, a velocity of zero later means that nothing has struck
        // it.
        testBall.setVelocity(Vector3(0, 0, 0));
    }
    // The global pointer must not outlive testBall, which dies with the fixture.
    void TearDown() override { ball = nullptr; }

    // One press at y and one move to toY, x fixed.
    static void pressAndMove(int y, int toY) {
        onMouse(Message::LeftButtonDown, 200, y);
        onMouse(Message::MouseMove, 200, toY);
    }
    // Pointer y grows downwards, so 200 to 150 is an upward move. Each step needs its own press,
    // because one press gives one step whatever the distance.
    static void raise(int steps) {
        for (int i = 0; i < steps; ++i) {
            pressAndMove(200, 150);
        }
    }
    static void lower(int steps) {
        for (int i = 0; i < steps; ++i) {
            pressAndMove(200, 250);
        }
    }

    ScriptedPlatform platform;
    Ball testBall;
};

// The launch speed comes from the last step on the way down. From rest, 26 to 16 to 6 ends with a
// full step of 10. From the top, twelve steps take 135 to 15 and the thirteenth is cut to 9, so
// that strike has 0.9 of the velocity: 2.1205 × 0.9 = 1.9084.
TEST_F(PlayerInputTest, StrikesAlongTheAimWithTheLastSwingStepsSpeed) {
    struct Case {
        const char* name;
        int raises;
        int lowers;
        double aim;
        Vector3 velocity;
    };
    const Case cases[] = {
        {"two steps down from the reset club",
         0,
         2,
         0,
         {-0.0, 2.1204755433160978, -2.1221648075015995}},
        {"the same at aim 90",
         0,
         2,
         90,
         {-2.1221648075015995, 2.1204755433160978, -1.2994511693849964e-16}},
        {"from the top, the last step clamped",
         11,
         13,
         0,
         {-0.0, 1.9084279889844882, -1.9099483267514394}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        club.turn(c.aim);
        raise(c.raises);
        lower(c.lowers);
        // Short of the bottom the next move would be one more step and not a strike, so the case
        // cannot go on.
        ASSERT_EQ(club.swingAngle(), strikeAngle);
        EXPECT_EQ(testBall.velocity().y, 0.0) << "reaching the bottom is not a strike";

        // The strike's direction of move does not matter.
        pressAndMove(200, 100);
        const Vector3 v = testBall.velocity();
        EXPECT_DOUBLE_EQ(v.x, c.velocity.x);
        EXPECT_DOUBLE_EQ(v.y, c.velocity.y);
        EXPECT_DOUBLE_EQ(v.z, c.velocity.z);
        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal; the sign bit tells them apart.
        EXPECT_EQ(std::signbit(v.x), std::signbit(c.velocity.x));
        EXPECT_EQ(club.swingAngle(), strikeAngle) << "the club stays down after a strike";
    }
}

// Ten raises give 26 + 100 = 126, and the eleventh stops at 135 instead of 136. Twelve lowers
// reach 15, and the next stops at 6 instead of 5. The swing speed is the step really made, 6 - 15
// = -9, not the nominal -10.
TEST_F(PlayerInputTest, SwingsWithinTheClampsOneStepPerPress) {
    raise(10);
    EXPECT_EQ(club.swingAngle(), 126.0);
    raise(1);
    EXPECT_EQ(club.swingAngle(), 135.0);
    lower(12);
    EXPECT_EQ(club.swingAngle(), 15.0);
    lower(1);
    EXPECT_EQ(club.swingAngle(), 6.0);
    EXPECT_EQ(club.swingSpeed(), -9.0);
}

TEST_F(PlayerInputTest, EachPressArmsExactlyOneMove) {
    struct Case {
        const char* name;
        std::vector<std::pair<Message, int>> events;  // message and pointer y
        double swingAngle;
    };
    // In the case with two presses the move to 150 is measured from 200 and raises the club to 36;
    // measured from 100 it would lower it to 16. In the last case a right release that disarmed
    // the left press would leave the club at 26.
    const Case cases[] = {
        {"a horizontal move lowers the club",
         {{Message::LeftButtonDown, 200}, {Message::MouseMove, 200}},
         16},
        {"a long drag gives one step",
         {{Message::LeftButtonDown, 200},
          {Message::MouseMove, 190},
          {Message::MouseMove, 180},
          {Message::MouseMove, 170}},
         36},
        {"press and release without a move do nothing",
         {{Message::LeftButtonDown, 200}, {Message::LeftButtonUp, 200}, {Message::MouseMove, 150}},
         26},
        {"a move without a press does nothing", {{Message::MouseMove, 150}}, 26},
        {"a second press keeps the first press point",
         {{Message::LeftButtonDown, 200},
          {Message::LeftButtonDown, 100},
          {Message::MouseMove, 150}},
         36},
        {"the right button does nothing, armed or not",
         {{Message::RightButtonDown, 200},
          {Message::RightButtonUp, 200},
          {Message::MouseMove, 150},
          {Message::LeftButtonDown, 200},
          {Message::RightButtonDown, 300},
          {Message::RightButtonUp, 300},
          {Message::MouseMove, 150}},
         36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const auto& [message, y] : c.events) {
            onMouse(message, 200, y);
        }
        EXPECT_EQ(club.swingAngle(), c.swingAngle);
        EXPECT_EQ(testBall.velocity().length(), 0.0);
    }
}

// Three key-downs and one release turn the club one step. The second release finds the key-down
// already used up and does nothing.
TEST_F(PlayerInputTest, ArrowsActOncePerRelease) {
    const double startAngle = camera.orbitAngle();
    onKey(Message::KeyDown, VirtualKey::left);
    onKey(Message::KeyDown, VirtualKey::left);
    onKey(Message::KeyDown, VirtualKey::left);
    EXPECT_EQ(camera.orbitAngle(), startAngle) << "holding a key does nothing";
    onKey(Message::KeyUp, VirtualKey::left);
    onKey(Message::KeyUp, VirtualKey::left);
    EXPECT_EQ(club.aimAngle(), -clubTurnStep) << "one release acts once";

    pressKey(VirtualKey::left);
    EXPECT_EQ(club.aimAngle(), -11.459155902616464);
    // The sum repeats one addition per release, so that its rounding matches; adding 0.02 at once
    // could differ in the last bit.
    EXPECT_EQ(camera.orbitAngle(), startAngle + 0.01 + 0.01);

    pressKey(VirtualKey::right);
    pressKey(VirtualKey::right);
    EXPECT_EQ(club.aimAngle(), -11.459155902616464 + clubTurnStep + clubTurnStep);
}

TEST_F(PlayerInputTest, UpAndDownZoom) {
    pressKey(VirtualKey::up);
    EXPECT_NEAR(camera.eye().x, 7.94, 1e-12);
    EXPECT_NEAR(camera.eye().y, 7.84, 1e-12);
    EXPECT_NEAR(camera.eye().z, 7.94, 1e-12);
    pressKey(VirtualKey::down);
    // The expected height is 7.84 × 1.02 = 7.9968.
    EXPECT_NEAR(camera.eye().y, 7.9968, 1e-12);
    EXPECT_EQ(club.aimAngle(), 0.0);
}

TEST_F(PlayerInputTest, OneKeyDownFlagServesAllKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<Message, std::uint64_t>> events;
        double aimAngle;
    };
    const std::uint64_t letterA = 0x41;
    // An arrow acts if its release finds the flag set, whichever key set it. In the third case
    // left sets the flag, the release of A clears it, and the release of left then leaves the aim
    // at 0.
    const Case cases[] = {
        {"a release without a key-down does nothing", {{Message::KeyUp, VirtualKey::left}}, 0},
        {"another key's key-down lets an arrow release act",
         {{Message::KeyDown, letterA}, {Message::KeyUp, VirtualKey::left}},
         -clubTurnStep},
        {"another key's release clears the flag",
         {{Message::KeyDown, VirtualKey::left},
          {Message::KeyUp, letterA},
          {Message::KeyUp, VirtualKey::left}},
         0},
        {"other keys do nothing", {{Message::KeyDown, letterA}, {Message::KeyUp, letterA}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const auto& [message, key] : c.events) {
            onKey(message, key);
        }
        EXPECT_EQ(club.aimAngle(), c.aimAngle);
    }
}

// The swing keys, on release, are the mouse's press-and-move: the same steps,
// the same clamps, and at the bottom the same strike by a step down. A step up
// at the bottom strikes by the mouse, and by the keys takes the putter up.
TEST_F(PlayerInputTest, TheSwingKeysDoWhatAPressAndMoveDoes) {
    struct Case {
        const char* name;
        std::uint64_t upKey;
        std::uint64_t downKey;
    };
    const Case cases[] = {
        {"W and S", VirtualKey::w, VirtualKey::s},
        {"Page Up and Page Down", VirtualKey::pageUp, VirtualKey::pageDown},
        {"W and Space", VirtualKey::w, VirtualKey::space},
    };
    // Up 13 (past the top), down 13 (to the bottom), then one down: the strike.
    const auto play = [](const std::function<void(bool)>& step) {
        // One angle after each swing step: 36 up to 126, 135 three times, 125 down to 15, then 6.
        // The strike adds none; it is compared through the ball's velocity.
        std::vector<double> angles;
        for (int i = 0; i < 13; ++i) {
            step(true);
            angles.push_back(club.swingAngle());
        }
        for (int i = 0; i < 13; ++i) {
            step(false);
            angles.push_back(club.swingAngle());
        }
        step(false);
        return angles;
    };
    const std::vector<double> byMouse = play([](bool up) { pressAndMove(200, up ? 150 : 250); });
    const Vector3 mouseStrike = testBall.velocity();
    // Two balls that both stayed still would compare equal too, so the reference has to be a real
    // strike.
    ASSERT_GT(mouseStrike.length(), 0.0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        onKey(Message::KeyDown, c.downKey);
        EXPECT_EQ(club.swingAngle(), restingSwing) << "a key going down does nothing";
        onKey(Message::KeyUp, c.downKey);
        EXPECT_EQ(club.swingAngle(), 16.0);
        SetUp();
        startScorecard();
        EXPECT_EQ(play([&c](bool up) { pressKey(up ? c.upKey : c.downKey); }), byMouse);
        EXPECT_EQ(testBall.velocity(), mouseStrike);
        EXPECT_EQ(strokesThisRound(), 1);

        // Two steps put the club at 6. From there the up key gives 6 + 10 = 16 and no stroke,
        // where an upward mouse move would strike.
        SetUp();
        startScorecard();
        lower(2);
        pressKey(c.upKey);
        EXPECT_EQ(club.swingAngle(), 16.0) << "the up key at the bottom swings up";
        EXPECT_EQ(testBall.velocity().length(), 0.0);
        EXPECT_EQ(strokesThisRound(), 0);
    }
    SetUp();
    lower(3);
    // Both strikes follow a last step of 10 down, so their velocities can be compared exactly.
    const Vector3 downStrike = testBall.velocity();
    SetUp();
    lower(2);
    raise(1);
    EXPECT_EQ(testBall.velocity(), downStrike) << "the mouse strikes at the bottom either way";
    EXPECT_GT(downStrike.length(), 0.0);
}

// Backspace puts the putter back as it stands after a rest: a full stroke
// again after a swing from the top, the aim kept.
TEST_F(PlayerInputTest, BackspacePutsThePutterBackAsAfterARest) {
    struct Case {
        const char* name;
        int raises;
        int lowers;
    };
    const Case cases[] = {
        {"from the top, down to 15", 11, 12},
        {"at the top", 11, 0},
        {"at the bottom", 0, 2},
        {"as it rests", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A turned aim shows that Backspace keeps it; at 0 a cleared aim would look the same.
        pressKey(VirtualKey::left);
        raise(c.raises);
        lower(c.lowers);
        pressKey(VirtualKey::backspace);
        EXPECT_EQ(club.swingAngle(), restingSwing);
        EXPECT_EQ(club.swingSpeed(), 0.0);
        EXPECT_EQ(club.aimAngle(), -clubTurnStep);
        // In the first case the step down from 15 would be cut to 9; from 26, two whole steps
        // reach 6.
        EXPECT_TRUE(nextStrike().fullStep);
        EXPECT_EQ(testBall.velocity().length(), 0.0);
    }
}

TEST_F(PlayerInputTest, RStartsTheRoundAgainFromTheTee) {
    startScorecard();
    lower(2);
    pressAndMove(200, 250);
    ASSERT_EQ(strokesThisRound(), 1);
    // No frame runs here to carry the ball to a rest, so it is placed off the tee and stopped by
    // hand.
    testBall.setPosition(Vector3(2, 0.1, 4));
    testBall.setVelocity(Vector3(0, 0, 0));

    onKey(Message::KeyDown, VirtualKey::r);
    EXPECT_EQ(strokesThisRound(), 1) << "R acts on its release";
    onKey(Message::KeyUp, VirtualKey::r);
    EXPECT_EQ(strokesThisRound(), 0);
    EXPECT_EQ(testBall.position(), playedCourse().start);
    EXPECT_EQ(testBall.velocity(), startVelocity) << "the ball drops as at a new round";
}

}  // namespace
