// A fixed round from the tee, played by the real shell and the real game on
// the scripted platform: each stroke's input events are queued once the ball
// rests, and the loop takes them one an iteration, as it takes a player's.
// The physics must give every rest frame and rest point to the last bit: a
// change here is a change of the game.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell.h"
#include "game/golf_game.h"
#include "game/process_state.h"
#include "physics/course_element.h"
#include "physics/scene.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "tests/support/gl_context.h"
#include "tests/support/golden_round.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/vector_expectations.h"

namespace {

// FNV-1a over the bits of the three coordinates: one number that names a
// rest point to the last bit, as a build with other flags can be compared by.
std::uint64_t pointHash(const Vector3& point) {
    std::uint64_t hash = 14695981039346656037u;
    for (const double coordinate : {point.x, point.y, point.z}) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &coordinate, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xFF;
            hash *= 1099511628211u;
        }
    }
    return hash;
}

std::string hexText(std::uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::setw(16) << std::setfill('0') << value;
    return text.str();
}

// Where a stroke left the ball: the frame, counted from the start, that found
// it at rest, and what the game showed then.
struct Rest {
    int frame;
    Vector3 cameraTarget;  // the re-aim puts it on the resting ball
    std::size_t winBoxes;  // "You win!" boxes shown so far
};

// The game as the program runs it, watched: after every frame that finds the
// ball just stopped it notes the rest, calls atRest, and queues the next
// stroke's events on the platform; after the last stroke's rest it posts the
// quit.
class WatchedGame : public GolfGame {
public:
    WatchedGame(ScriptedPlatform& scripted, std::vector<StrokeInput> toPlay,
                std::function<void(Scene&)> whenAtRest)
        : platform(scripted), strokes(std::move(toPlay)), atRest(std::move(whenAtRest)) {}

    bool frame(Scene& scene) override {
        const bool result = GolfGame::frame(scene);
        ++frames;
        if (ballMoving) {
            moved = true;
        } else if (moved) {
            moved = false;
            rests.push_back({frames, camera.target(), platform.boxes.size()});
            if (atRest) {
                atRest(scene);
            }
            queueNextStroke();
        }
        if (frames == frameLimit) {
            ADD_FAILURE() << "no end of the round after " << frameLimit << " frames, "
                          << rests.size() << " rests";
            platform.postQuit(1);
        }
        return result;
    }

    std::vector<Rest> rests;

private:
    static constexpr int frameLimit = 100000;

    // The drop at start needs no stroke to begin: the setup gives the ball
    // its fall.
    void queueNextStroke() {
        if (rests.size() == strokes.size()) {
            platform.postQuit(0);
            return;
        }
        const StrokeInput& next = strokes[rests.size()];
        if (next.strike) {
            const std::vector<Event> events = strokeEvents(next);
            platform.events.insert(platform.events.end(), events.begin(), events.end());
        }
    }

    ScriptedPlatform& platform;
    std::vector<StrokeInput> strokes;
    std::function<void(Scene&)> atRest;
    int frames = 0;
    bool moved = false;
};

class GoldenGameTest : public GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        resetGameState(platform);
        setenv("XDG_STATE_HOME", stateHome.path().c_str(), 1);
    }

    void TearDown() override { resetGameState(platform); }

    // Plays the strokes through runShell; the first is the drop at start.
    std::vector<Rest> play(const std::vector<StrokeInput>& strokes,
                           const std::function<void(Scene&)>& atRest = {}) {
        WatchedGame game(platform, strokes, atRest);
        EXPECT_EQ(runShell(platform, game), 0);
        return game.rests;
    }

    ScriptedPlatform platform;
    ScratchDirectory stateHome;
};

// Whether a piece under the resting ball holds it up: one it touches that is
// not a wall.
bool heldUp(const Scene& scene) {
    const CourseElement& ballElement = *scene.front();
    for (auto element = scene.begin() + 1; element != scene.end(); ++element) {
        if ((*element)->touches(&ballElement) && std::fabs((*element)->normal().y) >= 0.1) {
            return true;
        }
    }
    return false;
}

TEST_F(GoldenGameTest, PlaysAFixedRoundToTheLastBit) {
    struct Expected {
        const char* name;
        int restFrame;
        Vector3 restPoint;
        std::uint64_t restHash;  // pointHash(restPoint)
        std::size_t winBoxes;
    };
    const Expected expected[] = {
        {"the drop at start", 50, teeRestPoint, 0x1a7200382b99e17e, 0},
        {"out of the walls onto the hazard, back to the start point", 166,
         {5.4000000000000004, 0.5, 6.9000000000000004}, 0x8a6c2e0a8e05977a, 0},
        {"from the start point onto the ramp", 319,
         {5.968349203677195, 0.24289823407728614, 4.8149073908665985}, 0x0470b1eea4958e9c, 0},
        {"to the top of the ramp, the club raised to the top", 466,
         {5.8051987063506783, 0.47869815692958279, 3.9520305378710958}, 0x30ed226475d20ea3, 0},
        {"onto the mound, turned right once", 634,
         {1.3327351649604056, 0.1771942388993413, 3.5258511765825835}, 0xd2e4517a4d22f59b, 0},
        {"into the hole: a win", 674,
         {0.81096151422588791, 0.12651052046133593, 2.6808720685668335}, 0x8c93bbd01ccdd8ff, 1},
        {"the new round's drop", 724, teeRestPoint, 0x1a7200382b99e17e, 1},
    };
    const std::size_t strokeCount = sizeof expected / sizeof expected[0];
    ASSERT_EQ(goldenRoundStrokes.size(), strokeCount);

    const std::vector<Rest> rests = play(goldenRoundStrokes);

    ASSERT_EQ(rests.size(), strokeCount);
    for (std::size_t i = 0; i < strokeCount; ++i) {
        const Expected& stroke = expected[i];
        const Rest& rest = rests[i];
        SCOPED_TRACE(stroke.name);
        EXPECT_EQ(rest.frame, stroke.restFrame);
        expectExactly(rest.cameraTarget, stroke.restPoint);
        EXPECT_EQ(hexText(pointHash(rest.cameraTarget)), hexText(stroke.restHash));
        EXPECT_EQ(rest.winBoxes, stroke.winBoxes);
    }
}

// Strokes from the tee that once left the ball hovering against a start-box
// wall at about (5.44, 0.14, 5.60), each later stroke lifting it higher up the
// wall's face. Every rest must be on something that holds the ball up.
TEST_F(GoldenGameTest, NoStrokeLeavesTheBallRestingAgainstAWall) {
    const std::vector<StrokeInput> strokes = {
        {false, 0, 0},  // the drop at start
        {true, 0, 11},  // raised to the top first
        {true, 14, 0},  {true, 8, 0}, {true, 0, 0},
        {true, 15, 0},  // once against the wall
        {true, 0, 0},   // once higher up the wall
    };
    int stroke = 0;
    const std::vector<Rest> rests = play(strokes, [&stroke](Scene& scene) {
        SCOPED_TRACE("stroke " + std::to_string(stroke++));
        EXPECT_TRUE(heldUp(scene)) << "the ball rests in the air at "
                                   << exactText(scene.front()->position());
    });
    EXPECT_EQ(rests.size(), strokes.size());
}

}  // namespace
