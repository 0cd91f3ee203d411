// N and B go through the shipped holes at rest: the built-in one, then the
// data folder's, and round again; after a stroke, only when asked twice.

#include <string>

#include <gtest/gtest.h>

#include "game/golf_game.h"
#include "game/process_state.h"
#include "game/scorecard.h"
#include "physics/ball.h"
#include "physics/scene.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vector_expectations.h"

namespace {

// Runs the setup through a GolfGame of its own, so that the keys sent to it act on the game whose
// scene the fixture holds.
class HoleChangeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The first function would change the platform before the setup; here it has nothing to
        // change.
        ASSERT_EQ(restartGame([] {}, [this](Scene& built) { return game.setup(built); }), 0);
    }

    void release(std::uint64_t key) {
        game.key(Message::KeyDown, key);
        game.key(Message::KeyUp, key);
    }

    // Counts the ball too, so a course of n pieces gives n + 1.
    std::size_t elements() const { return static_cast<std::size_t>(scene->end() - scene->begin()); }

    // The build's holes folder, which the game finds in its working directory.
    WorkingDirectory inBuild{QUINDLE_BUILD_DIRECTORY};
    // Declared after inBuild, so it is constructed once the working directory is set and destroyed
    // before inBuild.
    GolfGame game;
};

TEST_F(HoleChangeTest, NAndBGoRoundTheShippedHolesAtRest) {
    EXPECT_EQ(playedCourse().name, "The First Hole");
    // Four taps of N close the ring of four holes; B from the first then wraps back to the last.
    const struct {
        std::uint64_t key;
        const char* name;
    } steps[] = {
        {VirtualKey::n, "Round the Corner"}, {VirtualKey::n, "The Bowl"},
        {VirtualKey::n, "Two Ways Over"},    {VirtualKey::n, "The First Hole"},
        {VirtualKey::b, "Two Ways Over"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        release(step.key);
        const Course& course = playedCourse();
        EXPECT_EQ(course.name, step.name);
        EXPECT_EQ(elements(), course.pieces.size() + 1) << "the old hole's pieces are gone";
        EXPECT_EQ(scene->front(), ball);
        // No frame runs between the taps, so the new ball has not begun to fall.
        expectExactly(ball->position(), course.start);
        // The middle of the cup is halfway between its opposite corners 0 and 2.
        expectExactly(hole.center(), course.cup[0] + (course.cup[2] - course.cup[0]) * 0.5);
        EXPECT_EQ(scorecardLines()[1],
                  "Par " + std::to_string(course.par) + " \u2013 " + step.name);
    }
    framesUntilRest();
    EXPECT_EQ(playedCourse().name, "Two Ways Over")
        << "the new hole plays: its ball drops and rests";
}

TEST_F(HoleChangeTest, AfterAStrokeTheKeyAsksFirst) {
    framesUntilRest();
    for (int step = 0; step < 3; ++step) {
        release(VirtualKey::s);
    }
    framesUntilRest();
    // Without a counted stroke the first N would change the hole at once, so the checks below
    // would test nothing.
    ASSERT_EQ(strokesThisRound(), 1);
    release(VirtualKey::n);
    EXPECT_EQ(playedCourse().name, "The First Hole") << "the first N only asks";
    release(VirtualKey::b);
    EXPECT_EQ(playedCourse().name, "The First Hole") << "B after N asks again, for itself";
    release(VirtualKey::b);
    // B's own second tap goes back from the first hole to the last; N would have led to "Round the
    // Corner".
    EXPECT_EQ(playedCourse().name, "Two Ways Over");
    EXPECT_EQ(strokesThisRound(), 0) << "a new round on the new hole";
}

}  // namespace
