#include "game/scorecard.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "course/start_point.h"
#include "game/best_round.h"
#include "game/frame_sequence.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "physics/ball.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vector_expectations.h"

namespace {

const Vector3 onTheHole(1, 0.15, 3);

// A round played from the tee through the real handlers.
class ScorecardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        framesUntilRest();
    }

    // Left arrow releases, two swing steps down and the strike; then the
    // frames until the ball rests.
    void strokeAndRest(int leftTurns) {
        turn(leftTurns);
        swingSteps(3, 50);
        ASSERT_GT(ball->velocity().length(), 0.0) << "no strike";
        framesUntilRest();
    }

    // The ball put at rest on the cup, and the frame that finds it there.
    std::string win() {
        stopBallAt(onTheHole);
        const std::size_t boxes = platform.boxes.size();
        runFrame(*scene);
        if (platform.boxes.size() != boxes + 1) {
            ADD_FAILURE() << "no win box";
            return "";
        }
        EXPECT_EQ(platform.boxes.back().second, "Winner");
        framesUntilRest();
        return platform.boxes.back().first;
    }

    static std::vector<std::string> card(const std::string& stroke, const std::string& best) {
        return {"Stroke " + stroke, "Par 5 \u2013 The First Hole", "Best " + best};
    }
};

TEST_F(ScorecardTest, CountsTheStrikesOfARoundAndKeepsTheBest) {
    EXPECT_EQ(scorecardLines(), card("0", "\u2013"));

    strokeAndRest(14);
    expectExactly(ball->position(), playedCourse().start);  // the hazard sent the ball back
    EXPECT_EQ(scorecardLines(), card("1", "\u2013")) << "the hazard adds no stroke";

    // Fallen off the course, by something other than a strike.
    ball->setPosition(Vector3(9, -1.0001, 3));
    ball->setVelocity(Vector3(0.5, -6, 0));
    framesUntilRest();
    expectExactly(ball->position(), playedCourse().start);
    EXPECT_EQ(scorecardLines(), card("1", "\u2013")) << "the fall-off adds no stroke";

    strokeAndRest(10);
    EXPECT_EQ(win(), "You win!\n2 strokes (par 5). Best: 2.");
    EXPECT_EQ(scorecardLines(), card("0", "2")) << "the new round starts from 0";

    strokeAndRest(0);
    EXPECT_EQ(win(), "You win!\n1 stroke (par 5). Best: 1.");
    for (int stroke = 0; stroke < 3; ++stroke) {
        strokeAndRest(0);
    }
    EXPECT_EQ(win(), "You win!\n3 strokes (par 5). Best: 1.");
    EXPECT_EQ(readBestRound(bestRoundFile()), 1);

    // The next run of the game.
    restartGame();
    EXPECT_EQ(scorecardLines(), card("0", "1"));
}

}  // namespace
