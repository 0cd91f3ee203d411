/*
 * Turns compact stroke descriptions into key and mouse events and plays them against a scene.
 * playStrokes expands a stroke through strokeEvents, spends one frame per event, then runs frames
 * without events until the global ballMoving is false. Events go straight to onKey and onMouse, so
 * no platform queue is involved.
 */
#include "tests/support/golden_round.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "club/club.h"
#include "game/frame_sequence.h"
#include "game/player_input.h"
#include "game/process_state.h"

const std::vector<StrokeInput> goldenRoundStrokes = {
    {false, 0, 0}, {true, 14, 0}, {true, 10, 0}, {true, 11, 11},
    {true, -1, 0}, {true, 0, 0},  {false, 0, 0},
};

std::vector<StrokeInput> goldenWinningStrokes() {
    std::vector<StrokeInput> strikes;
    std::copy_if(goldenRoundStrokes.begin(), goldenRoundStrokes.end(), std::back_inserter(strikes),
                 [](const StrokeInput& stroke) { return stroke.strike; });
    return strikes;
}

std::vector<Event> strokeEvents(const StrokeInput& stroke) {
    std::vector<Event> events;
    const std::uint64_t key = stroke.turns > 0 ? VirtualKey::left : VirtualKey::right;
    for (int turn = 0; turn < std::abs(stroke.turns); ++turn) {
        events.push_back({Message::KeyDown, key, 0});
        events.push_back({Message::KeyUp, key, 0});
    }
    auto pressAndMove = [&events](int toY) {
        events.push_back({Message::LeftButtonDown, 0, packWords(200, 200)});
        events.push_back({Message::MouseMove, 0, packWords(200, static_cast<unsigned>(toY))});
        events.push_back({Message::LeftButtonUp, 0, packWords(200, static_cast<unsigned>(toY))});
    };
    for (int step = 0; step < stroke.raises; ++step) {
        pressAndMove(150);
    }
    // Down to the bottom from the raised club, then the strike.
    double angle = std::min(restingSwing + swingStep * stroke.raises, highestSwing);
    // The angle is tracked here, not read from the club, and starts no higher than highestSwing,
    // so raises past that cap add no steps down.
    for (; angle > strikeAngle; angle -= swingStep) {
        pressAndMove(250);
    }
    pressAndMove(250);
    return events;
}

namespace {

void iteration(Scene& scene, const Event* event, const std::function<void()>& afterFrame) {
    runFrame(scene);
    afterFrame();
    // ballMoving is read after the frame has run, and an event that meets a moving ball is lost,
    // not kept for a later frame.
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

}  // namespace

bool playStrokes(Scene& scene, const std::vector<StrokeInput>& strokes,
                 const std::function<void()>& afterFrame) {
    for (const StrokeInput& stroke : strokes) {
        if (stroke.strike) {
            for (const Event& event : strokeEvents(stroke)) {
                iteration(scene, &event, afterFrame);
            }
        }
        // The count starts anew for each stroke and leaves out the frames spent on its events.
        int frames = 0;
        // At least one frame runs before ballMoving is tested, so a strike just delivered, or the
        // drop at the start, can set the ball going.
        do {
            if (++frames > 5000) {
                return false;
            }
            iteration(scene, nullptr, afterFrame);
        } while (ballMoving);
    }
    return true;
}
