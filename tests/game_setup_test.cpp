/*
 * Checks what the game's setup leaves behind: the course, the drawing state, the frame counter and
 * the global objects. The tests read the fixture's scene, the globals and the scripted platform's
 * records of counter readings and message boxes. Pieces are found by their place in the scene,
 * counted from 1 with the ball first, so a piece added or moved shifts the numbers here. One test
 * restarts the game under conditions that make the setup fail, and the last one runs frames until
 * the ball has dropped and the club is aimed.
 */
#include "game/game_setup.h"

#include <iterator>
#include <map>
#include <string>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "course/quad_piece.h"
#include "course/triangle_piece.h"
#include "game/frame_sequence.h"
#include "game/process_state.h"
#include "physics/ball.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vector_expectations.h"

namespace {

using GameSetupTest = GameTest;

// B for the ball, Q for a quad piece, T for a triangle piece, element 1 first.
char kindOf(const CourseElement* element) {
    if (dynamic_cast<const Ball*>(element) != nullptr) {
        return 'B';
    }
    if (dynamic_cast<const QuadPiece*>(element) != nullptr) {
        return 'Q';
    }
    // '?' is in no expected string, so an element of another type, or a null one, fails the
    // comparison at its own place.
    return dynamic_cast<const TrianglePiece*>(element) != nullptr ? 'T' : '?';
}

TEST_F(GameSetupTest, BuildsTheCourseInItsOrder) {
    // The groups after the ball are elements 2 to 5, 6 to 11, 12 to 19, 20, 21 to 31, 32 to 44, 45
    // to 56, 57 to 62 and 63 to 67. The leading std::string is needed because two literals cannot
    // be joined with +.
    const std::string expectedKinds = std::string("B") + "QQQQ" + "QQQQQQ" + "QTQTQTQT" + "Q" +
                                      "TTTTTQTTTTT" + "QTTTTTTQTTTTQ" + "QTTTTTQTTTTT" + "TTTTTT" +
                                      "QQQQQ";
    std::string kinds;
    for (const CourseElement* element : *scene) {
        kinds += kindOf(element);
    }
    EXPECT_EQ(kinds, expectedKinds);
    EXPECT_EQ(scene->front(), ball);
    expectExactly(ball->position(), Vector3(5.4, 0.5, 6.9));
    EXPECT_NE(mover, nullptr);

    // Six past the first is element 7, the plain quad between the patterned 6 and 8 of the next
    // test.
    const auto* hazard = dynamic_cast<const QuadPiece*>(*(scene->begin() + 6));
    ASSERT_NE(hazard, nullptr);
    expectExactly(hazard->plainColor(), Vector3(0, 0, 1));
    expectExactly(hazard->center(), Vector3(4, 0, 4.5));
    EXPECT_EQ(hazard->radius(), 4.031128874149275);
    EXPECT_EQ(hazard->patternDivisions(), 0);
}

TEST_F(GameSetupTest, PatternsExactlyTheElevenPieces) {
    struct Pattern {
        int divisions;
        Vector3 colorA;
        Vector3 colorB;
    };
    const Vector3 green(0, 1, 0);
    const Vector3 darkGreen(0, 0.75, 0);
    const Pattern field{13, green, darkGreen};
    const Pattern border{3, green, darkGreen};
    const Pattern wall{11, Vector3(0.2, 0.2, 0.2), Vector3(0.4, 0.4, 0.4)};
    // Keyed by element number, not by iterator offset: 6 is the element at begin() + 5.
    const std::map<int, Pattern> patterned = {{6, field},   {8, field},   {9, border},
                                              {10, border}, {11, border}, {32, border},
                                              {63, wall},   {64, wall},   {65, wall},
                                              {66, wall},   {67, wall}};
    int number = 0;
    for (const CourseElement* element : *scene) {
        ++number;
        SCOPED_TRACE("element " + std::to_string(number));
        const auto* quad = dynamic_cast<const QuadPiece*>(element);
        const auto found = patterned.find(number);
        if (found == patterned.end()) {
            // The ball and the triangles pass here as they are no quads; a quad outside the table
            // must have no divisions.
            EXPECT_TRUE(quad == nullptr || quad->patternDivisions() == 0);
            continue;
        }
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->patternDivisions(), found->second.divisions);
        expectExactly(quad->patternColorA(), found->second.colorA);
        expectExactly(quad->patternColorB(), found->second.colorB);
    }
    // Also proves the loop reached the table's last key, 67: a course cut short would otherwise
    // leave entries unchecked without failing.
    EXPECT_EQ(number, 67);
}

TEST_F(GameSetupTest, SetsTheDrawingStateAndStartsTheTimer) {
    // Starts at ones, so a query that writes nothing fails the sum below.
    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(counterFrequency, platform.frequency);
    // Setup reads the counter once, and that reading becomes the last frame's. The size is
    // asserted first because front() needs an element.
    ASSERT_EQ(platform.readings.size(), 1u);
    EXPECT_EQ(lastFrameCounter, platform.readings.front());
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(GameSetupTest, StopsTheGameWithoutACounterOrOnAnOpenGlError) {
    struct Case {
        const char* name;
        std::int64_t frequency;
        bool errorPending;
        // Also tells who reads the pending error: a setup that shows the box has taken it, one
        // that stops earlier leaves it.
        bool boxShown;
        size_t readings;
    };
    const Case cases[] = {
        // Neither the counter nor the error is looked at: the error stays pending.
        {"no counter", 0, true, false, 0},
        {"an OpenGL error pending", 60000, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restartGame([&] {
                      platform.frequency = c.frequency;
                      // OpenGL records the error and keeps it until glGetError is called, so it is
                      // still pending when the setup runs.
                      glEnable(GL_TEXTURE_3D + 0x7FFF);  // an invalid enum
                  }),
                  1);
        EXPECT_EQ(std::distance(scene->begin(), scene->end()), 67) << "the course is built anyway";
        EXPECT_EQ(platform.readings.size(), c.readings);
        ASSERT_EQ(platform.boxes.size(), c.boxShown ? 1u : 0u);
        if (c.boxShown) {
            EXPECT_EQ(platform.boxes.front().second, "OpenGL Error");
        }
        // glGetError clears what it returns, so in the first case this also removes the leftover
        // error before the next one.
        EXPECT_EQ(glGetError() != GL_NO_ERROR, !c.boxShown);
    }
}

TEST_F(GameSetupTest, StartsWithTheGlobalObjectsAtTheirStartValues) {
    EXPECT_EQ(clubTurnStep, 5.729577951308232);
    expectExactly(hole.center(), Vector3(1, 0.1, 3));
    expectExactly(hole.position(), Vector3(1, 0.1, 3));
    EXPECT_EQ(hole.radius(), 0.3535533905932738);
    expectExactly(hole.plainColor(), Vector3(0, 0, 0));
    EXPECT_EQ(hole.patternDivisions(), 0);
    expectExactly(camera.eye(), Vector3(8, 8, 8));
    EXPECT_EQ(club.aimAngle(), 0.0);
}

// The ball comes to rest one frame before the game notices. The last frame of the loop leaves it
// on the rest point with no velocity but ballMoving still true; the frame after clears the flag,
// moves the camera and aims the club.
TEST_F(GameSetupTest, TheBallDropsSettlesAndTheNextFrameReAims) {
    // The camera does not follow the falling ball.
    for (int frame = 0; frame < teeDropFrames; ++frame) {
        runFrame(*scene);
        ASSERT_TRUE(ballMoving) << "frame " << frame;
        expectExactly(camera.eye(), Vector3(8, 8, 8));
        expectExactly(camera.target(), Vector3(5, 0, 5));
    }
    expectExactly(ball->position(), teeRestPoint);
    EXPECT_EQ(ball->velocity().length(), 0.0);
    EXPECT_EQ(club.aimAngle(), 0.0) << "not yet re-aimed";

    runFrame(*scene);
    EXPECT_FALSE(ballMoving);
    expectNear(camera.eye(), Vector3(9.134653221633277, 8, 10.208695372093766), 1e-9);
    EXPECT_EQ(camera.eye().y, 8.0) << "the camera keeps its height";
    expectExactly(camera.target(), teeRestPoint);
    EXPECT_NEAR(club.aimAngle(), teeAimAngle, 1e-9);
    EXPECT_EQ(club.swingAngle(), restingSwing);
}

}  // namespace
