// A fixed round from the tee, played by real input events delivered one per
// frame as the shell delivers them. The physics must give every rest frame
// and rest point to the last bit: a change here is a change of the game.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "app/process_state.h"
#include "game/frame_sequence.h"
#include "game/player_input.h"
#include "game/scene.h"
#include "physics/course_element.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vector_expectations.h"

namespace {

// One stroke as a player makes it: arrow releases to turn, press-and-move
// swing steps up and then down to the bottom, and the strike. Or, with
// strike false, no input: the ball drops from the start point by itself.
struct Stroke {
    const char* name;
    bool strike;
    int turns;      // left arrow releases; negative for right ones
    int raises;     // swing steps up from the reset club before coming down
    int restFrame;  // the frame, counted from the start, that finds the ball at rest
    Vector3 restPoint;
    int winBoxes;   // "You win!" boxes shown so far
};

class GoldenGameTest : public GameTest {
protected:
    // One iteration of the shell's loop: the frame, then the event taken
    // before it, delivered only if the ball is at rest after the frame.
    void iteration(const Event* event) {
        runFrame(*scene);
        ++frames;
        if (event == nullptr || ballMoving) {
            return;
        }
        if (event->message == Message::KeyDown || event->message == Message::KeyUp) {
            onKey(event->message, event->wParam);
        } else {
            onMouse(event->message, static_cast<int>(lowWord(event->lParam)),
                    static_cast<int>(highWord(event->lParam)));
        }
    }

    // Iterations without events until a frame finds the ball at rest again.
    void waitForRest() {
        while (frames < 100000) {
            iteration(nullptr);
            if (!ballMoving) {
                return;
            }
        }
        FAIL() << "the ball never came to rest";
    }

    // Takes the events one per iteration, as the shell does.
    void play(const std::vector<Event>& events) {
        for (const Event& event : events) {
            iteration(&event);
        }
    }

    static std::vector<Event> strokeEvents(const Stroke& stroke) {
        std::vector<Event> events;
        const std::uint64_t key = stroke.turns > 0 ? VirtualKey::left : VirtualKey::right;
        for (int turn = 0; turn < std::abs(stroke.turns); ++turn) {
            events.push_back({Message::KeyDown, key, 0});
            events.push_back({Message::KeyUp, key, 0});
        }
        // Each swing step and the strike as the mouse gives them: a press, a
        // move up (raise) or down, and the release.
        auto pressAndMove = [&events](unsigned toY) {
            events.push_back({Message::LeftButtonDown, 0, packWords(200, 200)});
            events.push_back({Message::MouseMove, 0, packWords(200, toY)});
            events.push_back({Message::LeftButtonUp, 0, packWords(200, toY)});
        };
        for (int step = 0; step < stroke.raises; ++step) {
            pressAndMove(150);
        }
        // Down to the bottom (6) from the raised club, then the strike.
        double angle = 26 + 10 * stroke.raises;
        if (angle > 135) {
            angle = 135;
        }
        for (; angle > 6; angle -= 10) {
            pressAndMove(250);
        }
        pressAndMove(250);
        return events;
    }

    // Whether a piece under the resting ball holds it up: one it touches
    // that is not a wall.
    bool heldUp() const {
        const CourseElement& at = ballElement();
        for (auto element = scene->begin() + 1; element != scene->end(); ++element) {
            if ((*element)->touches(&at) && std::fabs((*element)->normal().y) >= 0.1) {
                return true;
            }
        }
        return false;
    }

    int frames = 0;
};

TEST_F(GoldenGameTest, PlaysAFixedRoundToTheLastBit) {
    const Stroke strokes[] = {
        {"the drop at start", false, 0, 0, 50, teeRestPoint, 0},
        {"out of the walls onto the hazard, back to the start point", true, 14, 0, 166,
         {5.4000000000000004, 0.5, 6.9000000000000004}, 0},
        {"from the start point onto the ramp", true, 10, 0, 319,
         {5.968349203677195, 0.24289823407728614, 4.8149073908665985}, 0},
        {"to the top of the ramp, the club raised to the top", true, 11, 11, 466,
         {5.8051987063506783, 0.47869815692958279, 3.9520305378710958}, 0},
        {"onto the mound, turned right once", true, -1, 0, 634,
         {1.3327351649604056, 0.1771942388993413, 3.5258511765825835}, 0},
        {"to the hole's edge: a win", true, 0, 0, 670,
         {0.84306110833696812, 0.18896384422325224, 2.7493354214191159}, 1},
        {"the new round's drop", false, 0, 0, 720, teeRestPoint, 1},
    };
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        if (stroke.strike) {
            play(strokeEvents(stroke));
        }
        waitForRest();
        EXPECT_EQ(frames, stroke.restFrame);
        // The re-aim puts the camera's target on the resting ball.
        expectExactly(camera.target(), stroke.restPoint);
        EXPECT_EQ(platform.boxes.size(), static_cast<size_t>(stroke.winBoxes));
    }
}

}  // namespace

namespace {

// Strokes from the tee that once left the ball hovering against a start-box
// wall at about (5.44, 0.14, 5.60), each later stroke lifting it higher up the
// wall's face. Every rest must be on something that holds the ball up.
TEST_F(GoldenGameTest, NoStrokeLeavesTheBallRestingAgainstAWall) {
    const Stroke strokes[] = {
        {"raised to the top first", true, 0, 11, 0, Vector3(0, 0, 0), 0},
        {"14 left", true, 14, 0, 0, Vector3(0, 0, 0), 0},
        {"8 left", true, 8, 0, 0, Vector3(0, 0, 0), 0},
        {"straight", true, 0, 0, 0, Vector3(0, 0, 0), 0},
        {"15 left, once against the wall", true, 15, 0, 0, Vector3(0, 0, 0), 0},
        {"straight again, once higher up the wall", true, 0, 0, 0, Vector3(0, 0, 0), 0},
    };
    waitForRest();
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        play(strokeEvents(stroke));
        waitForRest();
        EXPECT_TRUE(heldUp()) << "the ball rests in the air at "
                              << exactText(ballElement().position());
    }
}

}  // namespace
