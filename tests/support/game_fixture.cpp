/*
 * Starts and ends a whole game around each test and feeds it input through the game's own key and
 * mouse handlers. The state lies partly in the fixture's scene and platform and partly in
 * process-wide variables such as ballMoving and camera, so a restart renews both before the setup
 * runs.
 */
#include "tests/support/game_fixture.h"

#include <cstdlib>

#include <GL/gl.h>
#include <GL/glu.h>

#include "game/frame_sequence.h"
#include "game/game_setup.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "tests/support/game_state.h"

void GameTest::SetUp() {
    ASSERT_EQ(restartGame(), 0);
}

void GameTest::TearDown() {
    endGame();
}

int GameTest::restartGame(const std::function<void()>& beforeSetup,
                          const std::function<int(Scene&)>& setup) {
    scene.reset();
    platform = ScriptedPlatform();
    resetGameState(platform);
    GlContextTest::SetUp();
    scene = std::make_unique<Scene>();
    setenv("XDG_STATE_HOME", stateHome.path().c_str(), 1);
    // Runs after the resets, so what it changes is still in place for the setup. It must hold a
    // callable, while an empty setup selects setupGame.
    beforeSetup();
    return setup ? setup(*scene) : setupGame(*scene);
}

void GameTest::endGame() {
    deleteGameObjects();
    scene.reset();
}

int GameTest::framesUntilRest(int limit) {
    for (int moving = 0; moving < limit; ++moving) {
        runFrame(*scene);
        if (!ballMoving) {
            // The frame that stops the ball is not counted: a ball that stops in the first frame
            // gives 0.
            return moving;
        }
    }
    ADD_FAILURE() << "the ball was still moving after " << limit << " frames";
    return limit;
}

void GameTest::stopBallAt(Vector3 point) {
    ballElement().setPosition(point);
    ballElement().setVelocity(Vector3(0, 0, 0));
    // The ball stands still but counts as moving, so the next frame begins as if its flight had
    // just run out of speed.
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

void pressKey(std::uint64_t key) {
    onKey(Message::KeyDown, key);
    onKey(Message::KeyUp, key);
}

// The sign picks the arrow: -3 presses right three times, and 0 presses nothing.
void turn(int leftReleases) {
    const std::uint64_t arrow = leftReleases > 0 ? VirtualKey::left : VirtualKey::right;
    for (int release = 0; release < std::abs(leftReleases); ++release) {
        pressKey(arrow);
    }
}

void swingSteps(int steps, int dy) {
    for (int step = 0; step < steps; ++step) {
        onMouse(Message::LeftButtonDown, 200, 200);
        onMouse(Message::MouseMove, 200, 200 + dy);
        onMouse(Message::LeftButtonUp, 200, 200 + dy);
    }
}

std::array<double, 2> seenAt(const Vector3& point) {
    const Vector3 eye = camera.eye();
    const Vector3 target = camera.target();
    const Vector3 up = camera.up();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Starting from the identity keeps the caller's modelview matrix out of the result; the pop
    // brings it back once the matrices are read.
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
    std::array<double, 16> model{};
    std::array<double, 16> projection{};
    std::array<int, 4> viewport{};
    glGetDoublev(GL_MODELVIEW_MATRIX, model.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    glPopMatrix();
    double x = 0, y = 0, z = 0;
    gluProject(point.x, point.y, point.z, model.data(), projection.data(), viewport.data(), &x, &y,
               &z);
    return {x, y};
}
