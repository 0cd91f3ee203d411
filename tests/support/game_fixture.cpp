#include "tests/support/game_fixture.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <GL/glu.h>

#include "app/process_state.h"
#include "course/game_setup.h"
#include "game/frame_sequence.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"

void GameTest::SetUp() {
    ASSERT_EQ(restartGame(), 0);
}

void GameTest::TearDown() {
    endGame();
}

int GameTest::restartGame(const std::function<void()>& beforeSetup) {
    scene.reset();
    platform = ScriptedPlatform();
    resetGameState(platform);
    GlContextTest::SetUp();
    scene = std::make_unique<Scene>();
    beforeSetup();
    return setupGame(*scene);
}

void GameTest::endGame() {
    deleteGameObjects();
    scene.reset();
}

int GameTest::framesUntilRest(int limit) {
    for (int moving = 0; moving < limit; ++moving) {
        runFrame(*scene);
        if (!ballMoving) {
            return moving;
        }
    }
    ADD_FAILURE() << "the ball was still moving after " << limit << " frames";
    return limit;
}

void GameTest::stopBallAt(Vector3 point) {
    ballElement().setPosition(point);
    ballElement().setVelocity(Vector3(0, 0, 0));
    ballMoving = true;
}

void GameTest::usePerspective() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

CourseElement& GameTest::ballElement() const {
    return *scene->front();
}

namespace {

std::string text(const Vector3& v) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.17g, %.17g, %.17g)", v.x, v.y, v.z);
    return buffer;
}

}  // namespace

::testing::AssertionResult vectorNear(const Vector3& actual, const Vector3& expected,
                                      double tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << text(actual) << " is not within " << tolerance << " of " << text(expected);
}

::testing::AssertionResult vectorEq(const Vector3& actual, const Vector3& expected) {
    if (actual.x == expected.x && actual.y == expected.y && actual.z == expected.z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << text(actual) << " is not " << text(expected);
}
