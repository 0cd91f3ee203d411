// A fixed round from the tee, played by real input events delivered one per
// frame as the shell delivers them. The physics must give every rest frame
// and rest point to the last bit: a change here is a change of the game.
#include <cstdint>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell_state.h"
#include "game/frame_sequence.h"
#include "game/player_input.h"
#include "physics/course_element.h"
#include "tests/support/game_fixture.h"

namespace {

// One stroke as a player makes it: arrow releases to turn, press-and-move
// swing steps, the strike, and the ball's rest that follows.
struct Stroke {
    const char* name;
    int turns;      // left arrow releases; negative for right ones
    int raises;     // swing steps up from the reset club, before coming down
    int restFrame;  // the frame, counted from the start, that finds the ball at rest
    Vector3 restPoint;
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
        auto pressAndMove = [&events](int toY) {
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

    int frames = 0;
};

TEST_F(GoldenGameTest, PlaysAFixedRoundToTheLastBit) {
    const Stroke strokes[] = {
        {"the drop at start", 0, 0, 50, {0x1.5922ec3a5d5e2p+2, 0x1.9193e8a7d5c1ap-4, 0x1.b922ec3a5d5e2p+2}},
    };
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        if (frames > 0) {
            play(strokeEvents(stroke));
        }
        waitForRest();
        EXPECT_EQ(frames, stroke.restFrame);
        EXPECT_TRUE(vectorEq(scene->front()->position(), stroke.restPoint));
    }
}

}  // namespace
