#pragma once

#include <functional>
#include <vector>

#include "platform/event.h"

class Scene;

// The strokes of the fixed round from the tee, as a player makes them: arrow
// releases to turn, press-and-move swing steps up and then down to the
// bottom, and the strike. Or, with strike false, no input: the ball drops
// from the start point by itself. (tests/golden_game_test.cpp checks where
// each comes to rest.)
struct StrokeInput {
    bool strike;
    int turns;   // left arrow releases; negative for right ones
    int raises;  // swing steps up from the reset club before coming down
};

// The drop at start, five strokes to a win, and the new round's drop.
extern const std::vector<StrokeInput> goldenRoundStrokes;

// The five strokes from the tee to the hole: goldenRoundStrokes without its
// drops.
std::vector<StrokeInput> goldenWinningStrokes();

// The events of one stroke, in the order the shell takes them.
std::vector<Event> strokeEvents(const StrokeInput& stroke);

// Plays the strokes by the shell's rule, one event per iteration: the frame,
// then the event, delivered only if the ball is at rest after the frame;
// after each stroke's events, frames without events until one finds the ball
// at rest. Calls afterFrame after every frame. False when a ball was still
// moving after 5000 frames.
bool playStrokes(Scene& scene, const std::vector<StrokeInput>& strokes,
                 const std::function<void()>& afterFrame);
