/*
 * Checks the aim line against the game itself: its geometry against the path of a struck ball, and
 * its drawing by counting yellow pixels. The fixture first runs frames until the ball rests. The
 * tests then turn, swing and run frames through the game's shared state, so the order of those
 * calls matters: the line is taken before the strike, and the ball's movement is measured one
 * frame after it.
 */
#include "game/aim_line.h"

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "game/frame_sequence.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "physics/ball.h"
#include "tests/support/game_fixture.h"

namespace {

class AimLineTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        framesUntilRest();
    }

    // Pure yellow pixels in the view: the line's colour, which nothing else has.
    static int yellowPixels(int left, int bottom, int width, int height) {
        int count = 0;
        for (int y = bottom; y < bottom + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const auto [r, g, b] = pixel(x, y);
                // The comparison adds 1 or 0. The margins, above 240 and below 20, allow for small
                // rounding in the colour.
                count += r > 240 && g > 240 && b < 20;
            }
        }
        return count;
    }
};

TEST_F(AimLineTest, PointsWhereTheStrikeSendsTheBall) {
    struct Case {
        const char* name;
        int leftReleases;
        int raises;  // swing steps up before coming down: the strike's speed
    };
    const Case cases[] = {
        {"the re-aim's own aim", 0, 0},
        {"three releases left", 3, 0},
        {"five releases right", -5, 0},
        {"a quarter turn left, the club from the top", 16, 11},
        {"half a turn right", -31, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns and strikes change the game's state, so every case starts afresh and its releases
        // count from the same aim.
        restartGame();
        framesUntilRest();
        turn(c.leftReleases);
        const AimLine line = aimLine(*ball);
        const Vector3 at = ball->position();
        EXPECT_DOUBLE_EQ(line.from.y, at.y - ball->radius() + 0.03) << "just above the ground";
        EXPECT_EQ(line.from.x, at.x);
        EXPECT_EQ(line.from.z, at.z);
        EXPECT_EQ(line.to.y, line.from.y);
        const double lineX = line.to.x - line.from.x;
        const double lineZ = line.to.z - line.from.z;
        EXPECT_NEAR(std::hypot(lineX, lineZ), aimLineLength, 1e-12);

        swingSteps(c.raises, -50);
        // Coming down takes three steps more than going up: 11 raises are followed by 14 steps,
        // and none by 3.
        swingSteps(c.raises == 0 ? 3 : 14, 50);
        ASSERT_GT(ball->velocity().length(), 0.0) << "no strike";
        runFrame(*scene);
        ASSERT_TRUE(ballMoving);
        const Vector3 moved = ball->position() - at;
        // Height is left out, since the line is level and only the heading is compared.
        const double movedAlong = std::hypot(moved.x, moved.z);
        ASSERT_GT(movedAlong, 0.0);
        // Both sides are parts of a unit vector, so the strike's speed drops out, while a ball
        // sent the opposite way would still fail by its sign.
        EXPECT_NEAR(moved.x / movedAlong, lineX / aimLineLength, 1e-9);
        EXPECT_NEAR(moved.z / movedAlong, lineZ / aimLineLength, 1e-9);
    }
}

TEST_F(AimLineTest, IsDrawnWithTheClubOnly) {
    glViewport(0, 0, surfaceSize, surfaceSize);
    usePerspective();
    runFrame(*scene);
    // Shows that the line is visible before the swing, so that the count of 0 afterwards means it
    // was taken away.
    EXPECT_GT(yellowPixels(0, 0, surfaceSize, surfaceSize), 20);

    swingSteps(3, 50);
    runFrame(*scene);
    ASSERT_TRUE(ballMoving);
    EXPECT_EQ(yellowPixels(0, 0, surfaceSize, surfaceSize), 0);
}

TEST_F(AimLineTest, WallsHideIt) {
    // Seen from above, -z up the view: the line runs up the middle of the
    // view, and a wall stands over its far half.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The eye looks straight down, so the up vector cannot be the y axis. The view spans z from
    // 7.15 at the bottom to 5.15 at the top, with z = 6.15 in the middle.
    gluLookAt(5.4, 5, 6.15, 5.4, 0, 6.15, 0, 0, -1);
    glEnable(GL_DEPTH_TEST);
    // Grey, so that the wall adds nothing to the yellow count. It is drawn first and lies at
    // height 0.5, nearer the eye than the line at 0.03, so the depth test rejects the line's far
    // half.
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    glVertex3d(4.5, 0.5, 5.0);
    glVertex3d(4.5, 0.5, 6.15);
    glVertex3d(6.3, 0.5, 6.15);
    glVertex3d(6.3, 0.5, 5.0);
    glEnd();

    drawAimLine(AimLine{Vector3(5.4, 0.03, 6.9), Vector3(5.4, 0.03, 5.4)});
    // The two rows at the middle belong to neither count, because the wall's edge falls there and
    // rounding could put a yellow pixel on either side.
    EXPECT_GT(yellowPixels(0, 0, width, height / 2 - 1), 20) << "the near half";
    EXPECT_EQ(yellowPixels(0, height / 2 + 1, width, height / 2 - 1), 0) << "behind the wall";
}

}  // namespace
