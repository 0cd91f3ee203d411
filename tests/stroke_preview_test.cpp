#include "game/stroke_preview.h"

#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "course/start_point.h"
#include "game/frame_sequence.h"
#include "game/picture.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "physics/ball.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vector_expectations.h"

namespace {

// The game at the tee, the drop settled, and the player's input through the
// real handlers.
class StrokePreviewTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        framesUntilRest();
    }

    // The club raised step by step and brought down to the bottom, not yet struck.
    static void swingToTheBottom(int raises) {
        swingSteps(raises, -50);
        while (club.swingAngle() != 6.0) {
            swingSteps(1, 50);
        }
    }

    // The frames of the stroke just struck, with the ball's position after
    // each one that ends with it still moving (or just sent back).
    std::vector<Vector3> playStroke() {
        std::vector<Vector3> positions;
        for (int frame = 0; frame < 5000; ++frame) {
            runFrame(*scene);
            if (!ballMoving) {
                return positions;
            }
            positions.push_back(ball->position());
        }
        ADD_FAILURE() << "the stroke never ended";
        return positions;
    }

    // Pure yellow pixels of the 400 × 400 view: the path and the aim line.
    static int yellowPixels() {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(surfaceSize) * surfaceSize * 3);
        glReadPixels(0, 0, surfaceSize, surfaceSize, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int count = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            count += rgb[i] > 240 && rgb[i + 1] > 240 && rgb[i + 2] < 20;
        }
        return count;
    }
};

TEST_F(StrokePreviewTest, EndsWhereTheRealStrokeEndsToTheLastBit) {
    // A round from the tee, each stroke from where the last one ended: into
    // the water from the tee, from the start point the water sends the ball
    // back to, to the far side of the bridge, onto the mound and into the
    // cup; then, in the next round, past a start-box wall.
    struct Case {
        const char* name;
        int turns;   // left arrow releases after the re-aim; negative for right ones
        int raises;  // swing steps up before coming down
        StrokeEnd end;
    };
    const Case cases[] = {
        {"from the tee into the water", 14, 0, StrokeEnd::water},
        {"from the start point onto the ramp", 10, 0, StrokeEnd::rest},
        {"up the ramp to the far side, from the top of the swing", 11, 11, StrokeEnd::rest},
        {"from the far side onto the mound", -1, 0, StrokeEnd::rest},
        {"into the cup", 0, 0, StrokeEnd::cup},
        {"the new round's tee, from the top of the swing", 0, 11, StrokeEnd::rest},
        {"towards the start box", 14, 0, StrokeEnd::rest},
        {"along the start box", 8, 0, StrokeEnd::rest},
        {"straight", 0, 0, StrokeEnd::rest},
        {"into a start-box wall", 15, 0, StrokeEnd::rest},
        {"from beside the wall", 0, 0, StrokeEnd::rest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        turn(c.turns);
        swingSteps(c.raises, -50);
        // The preview as the game's own frame makes it, before the swing comes down.
        runFrame(*scene);
        const StrokePreview before = strokePreview(*scene, *ball);
        const int flights = strokePreviewFlights();
        swingToTheBottom(0);
        runFrame(*scene);
        const StrokePreview preview = strokePreview(*scene, *ball);
        EXPECT_EQ(strokePreviewFlights(), flights) << "the swing down changes no flight";
        EXPECT_EQ(preview.path, before.path);

        const std::size_t boxes = platform.boxes.size();
        swingSteps(1, 50);
        const std::vector<Vector3> real = playStroke();

        EXPECT_EQ(preview.end, c.end);
        ASSERT_EQ(preview.path.size(), real.size() + 1) << "frames of the flight";
        for (std::size_t frame = 0; frame + 1 < real.size(); ++frame) {
            ASSERT_EQ(preview.path[frame + 1], real[frame]) << "frame " << frame;
        }
        if (c.end == StrokeEnd::water) {
            expectExactly(ball->position(), playedCourse().start);
        } else {
            // The re-aim puts the camera's target on the resting ball.
            expectExactly(preview.endPoint, camera.target());
            EXPECT_EQ(preview.path.back(), real.back());
            EXPECT_EQ(platform.boxes.size(), boxes + (c.end == StrokeEnd::cup ? 1 : 0));
        }
        if (c.end == StrokeEnd::cup) {
            framesUntilRest();
        }
    }
}

TEST_F(StrokePreviewTest, ComputingItChangesNothingOfTheGame) {
    const Vector3 position = ball->position();
    const Vector3 velocity = ball->velocity();
    const Vector3 acceleration = ball->acceleration();
    const bool resting = ball->resting;
    const Picture picture = currentPicture(*scene, ballMoving, false, platform.counter());

    for (const Vector3& stroke : {strikeVelocity(-10), strikeVelocity(-9), Vector3(-3, 1, -2)}) {
        flyStroke(*scene, *ball, stroke);
    }

    expectExactly(ball->position(), position);
    expectExactly(ball->velocity(), velocity);
    expectExactly(ball->acceleration(), acceleration);
    EXPECT_EQ(ball->resting, resting);
    EXPECT_TRUE(currentPicture(*scene, ballMoving, false, platform.counter()) == picture);

    // The real stroke afterwards flies as the preview says.
    const StrokePreview preview = strokePreview(*scene, *ball);
    swingToTheBottom(0);
    swingSteps(1, 50);
    playStroke();
    expectExactly(camera.target(), preview.endPoint);
}

TEST_F(StrokePreviewTest, FliesOnlyWhenTheAimTheStrikeOrTheRestPointChanges) {
    runFrame(*scene);
    const int atTheTee = strokePreviewFlights();
    EXPECT_EQ(atTheTee, 1);
    for (int frame = 0; frame < 5; ++frame) {
        runFrame(*scene);
        gameIsStill(*scene);
    }
    EXPECT_EQ(strokePreviewFlights(), atTheTee) << "still frames";

    turn(1);
    runFrame(*scene);
    EXPECT_EQ(strokePreviewFlights(), atTheTee + 1) << "a turn";
    swingSteps(1, 50);
    runFrame(*scene);
    EXPECT_EQ(strokePreviewFlights(), atTheTee + 1) << "a step down: the same strike";
    swingSteps(12, -50);
    runFrame(*scene);
    EXPECT_EQ(strokePreviewFlights(), atTheTee + 2) << "raised to the top: a softer strike";

    swingToTheBottom(0);
    swingSteps(1, 50);
    playStroke();
    EXPECT_EQ(strokePreviewFlights(), atTheTee + 3) << "a new rest point, and nothing while moving";
}

// The presses it says are the presses of S that strike, the last of them.
TEST_F(StrokePreviewTest, SaysWhichStrikeTheSwingLeadsToAndHowManyPressesItTakes) {
    struct Case {
        const char* name;
        int raises;
        int downs;
        const char* strike;
        const char* swing;
    };
    const Case cases[] = {
        {"the club at rest, 26", 0, 0, "Full stroke", "3 presses to strike"},
        {"one step down, 16", 0, 1, "Full stroke", "2 presses to strike"},
        {"at the bottom from 16", 0, 2, "Full stroke", "Next press strikes"},
        {"one step up, 36", 1, 0, "Full stroke", "4 presses to strike"},
        {"at the top, 135", 11, 0, "Soft \u2013 Backspace: full",
         "14 presses to strike"},
        {"down from the top to 15", 11, 12, "Soft \u2013 Backspace: full",
         "2 presses to strike"},
        {"at the bottom from 15", 11, 13, "Soft \u2013 Backspace: full",
         "Next press strikes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        club.reset();
        swingSteps(c.raises, -50);
        swingSteps(c.downs, 50);
        const std::vector<std::string> lines = strokePreviewLines(strokePreview(*scene, *ball));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[2], c.strike);
        EXPECT_EQ(lines[3], c.swing);

        const int presses = lines[3] == "Next press strikes" ? 1 : std::stoi(lines[3]);
        for (int press = 0; press < presses; ++press) {
            EXPECT_EQ(ball->velocity().length(), 0.0) << "struck after " << press << " presses";
            pressKey(VirtualKey::s);
        }
        EXPECT_GT(ball->velocity().length(), 0.0) << "not struck after " << presses << " presses";
        ball->setVelocity(Vector3(0, 0, 0));
    }
}

TEST_F(StrokePreviewTest, SaysWhatTheStrokeEndsIn) {
    struct Case {
        StrokeEnd end;
        double fromCup;
        const char* text;
    };
    const Case cases[] = {
        {StrokeEnd::rest, 2.34, "Rests 2.3 from the cup"},
        {StrokeEnd::rest, 0.06, "Rests 0.1 from the cup"},
        {StrokeEnd::cup, 0.02, "In the cup!"},
        {StrokeEnd::water, 3.0, "Into the water"},
        {StrokeEnd::offCourse, 4.0, "Off the course"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StrokePreview preview;
        preview.end = c.end;
        preview.fromCup = c.fromCup;
        preview.startFromCup = 4.06;
        const std::vector<std::string> lines = strokePreviewLines(preview);
        EXPECT_EQ(lines.at(0), "Cup 4.1 away") << "where the ball is, before where it goes";
        EXPECT_EQ(lines.at(1), c.text);
    }
}

// From the tee at (5.39, 6.89), the cup at (1, 3) is 5.87 away along the
// ground, whatever the stroke.
TEST_F(StrokePreviewTest, SaysHowFarTheCupIsFromTheBall) {
    for (const int leftReleases : {0, 14, -20}) {
        SCOPED_TRACE(leftReleases);
        turn(leftReleases);
        const StrokePreview& preview = strokePreview(*scene, *ball);
        EXPECT_NEAR(preview.startFromCup, 5.87, 0.005);
        EXPECT_EQ(strokePreviewLines(preview).front(), "Cup 5.9 away");
    }
}

TEST_F(StrokePreviewTest, IsDrawnWhileTheBallRestsAndPTogglesItWithTheAimLine) {
    glViewport(0, 0, surfaceSize, surfaceSize);
    usePerspective();
    runFrame(*scene);
    const int withPath = yellowPixels();
    const Picture shown = currentPicture(*scene, ballMoving, false, platform.counter());
    EXPECT_TRUE(shown.previewShown);
    EXPECT_FALSE(shown.overlay.aimShown);

    pressKey(VirtualKey::p);
    runFrame(*scene);
    const int withAimLine = yellowPixels();
    EXPECT_GT(withPath, 20);
    EXPECT_GT(withAimLine, 20) << "the aim line instead";
    EXPECT_NE(withPath, withAimLine);

    pressKey(VirtualKey::p);
    runFrame(*scene);
    EXPECT_EQ(yellowPixels(), withPath);

    swingToTheBottom(0);
    swingSteps(1, 50);
    runFrame(*scene);
    ASSERT_TRUE(ballMoving);
    EXPECT_EQ(yellowPixels(), 0) << "nothing of it while the ball moves";
    EXPECT_FALSE(currentPicture(*scene, ballMoving, false, platform.counter()).previewShown);
}

}  // namespace
