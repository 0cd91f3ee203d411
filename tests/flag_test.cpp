#include "game/flag.h"

#include <array>
#include <cmath>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "game/frame_sequence.h"
#include "game/process_state.h"
#include "tests/support/game_fixture.h"

namespace {

class FlagTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        framesUntilRest();
        glViewport(0, 0, surfaceSize, surfaceSize);
        usePerspective();
    }

    // The window pixel where the camera's view puts a point.
    static std::array<int, 2> onScreen(const Vector3& point) {
        const auto [x, y] = seenAt(point);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
};

// From every side over the course, near and far, the pennant is seen whole
// beside the top of the pole, and the pole stands white between the cup and
// it. (From behind the cup, the bowl at the back of the course hides both.)
TEST_F(FlagTest, ThePennantFacesEveryView) {
    const Vector3 cup = hole.position();
    const double pi = std::acos(-1.0);
    for (int side = 0; side <= 4; ++side) {
        for (const double distance : {3.0, 8.0}) {
            SCOPED_TRACE("side " + std::to_string(side) + ", distance " + std::to_string(distance));
            const double angle = side * pi / 4;
            camera.setEye(cup.x + distance * std::cos(angle), 2.0,
                          cup.z + distance * std::sin(angle));
            camera.setTarget(cup.x, cup.y + 0.5, cup.z);
            runFrame(*scene);

            // The eye's right along the ground, where the pennant flies.
            const Vector3 right(std::sin(angle), 0, -std::cos(angle));
            const Vector3 pennant =
                flagTop(cup) + right * (pennantLength / 3) + Vector3(0, -pennantHeight / 2, 0);
            const std::array<int, 2> at = onScreen(pennant);
            EXPECT_TRUE(colorNear(pixel(at[0], at[1]), {255, 0, 0}, 8)) << "the pennant";
            const std::array<int, 2> pole = onScreen(cup + Vector3(0, flagPoleHeight * 0.6, 0));
            const std::array<int, 3> poleColour = pixel(pole[0], pole[1]);
            EXPECT_GT(poleColour[0], 200) << "the pole";
            EXPECT_GT(poleColour[2], 200) << "the pole";
        }
    }
}

// A nearer piece hides the flag; the flag drawn after it does not cover it.
TEST_F(FlagTest, TheCourseInFrontHidesIt) {
    glViewport(0, 0, width, height);
    lookAtPlane(-1, 1, -0.5, 1.5);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Green over the left half of the view, nearer the eye than the flag.
    glColor3f(0, 1, 0);
    glBegin(GL_QUADS);
    glVertex3d(-1, -0.5, 1);
    glVertex3d(0.1, -0.5, 1);
    glVertex3d(0.1, 1.5, 1);
    glVertex3d(-1, 1.5, 1);
    glEnd();
    drawFlag(Vector3(0, 0, 0), Vector3(0, 0, 10));
    glDisable(GL_DEPTH_TEST);

    // The view is 64 pixels for 2 units across, 2 units high.
    const auto at = [](double x, double y) {
        return pixel(static_cast<int>((x + 1) * 32), static_cast<int>((y + 0.5) * 32));
    };
    EXPECT_TRUE(colorNear(at(-0.5, 0.3), {0, 255, 0})) << "the green in front";
    EXPECT_TRUE(colorNear(at(0.0, 0.5), {0, 255, 0})) << "the pole behind the green";
    EXPECT_TRUE(colorNear(at(0.2, flagPoleHeight - pennantHeight / 2), {255, 0, 0}))
        << "the pennant beside it";
}

}  // namespace
