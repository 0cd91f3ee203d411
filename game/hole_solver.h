#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "course/course.h"
#include "game/replay_file.h"

// Proves a hole winnable: a search over the strokes a player can make from
// every place the ball comes to rest, played by the game's own handlers and
// frame rules, without a window.

// Where a ball stands still between strokes. Its rest flag is part of it: it
// decides whether the first step of the next stroke tests contacts. Rests
// that differ in a bit are different rests.
struct RestState {
    Vector3 position;
    bool resting;

    bool operator==(const RestState& other) const;
    bool operator!=(const RestState& other) const { return !(*this == other); }
};

struct RestStateHash {
    std::size_t operator()(const RestState& rest) const;
};

// Runs the worker on this thread and on threads - 1 others, and returns when
// all of them have: the worker takes its share of the work itself.
void runOnThreads(unsigned threads, const std::function<void()>& worker);

// One stroke as the player makes it after the re-aim: arrow releases one way,
// then the swing down to the strike, full (the last step a whole one) or soft
// (from the top of the swing, the last step clamped at the bottom).
struct SolverStroke {
    std::uint64_t arrow;  // VirtualKey::left or VirtualKey::right
    int releases;         // 0 to 40; 0 only with the left arrow
    bool soft;
};

// The 162 strokes tried from each rest, in the order they are tried.
const std::vector<SolverStroke>& solverStrokes();

// The inputs of a stroke as the handlers receive them.
std::vector<RecordedInput> strokeInputs(const SolverStroke& stroke);

struct SolverLimits {
    // The search gives up past this many strokes.
    int mostStrokes = 12;
    // A round of the search with more distinct rests than this keeps only
    // the ones nearest the cup: from there on it is a beam, not breadth-first.
    std::size_t beamWidth = 2000;
};

struct Solution {
    bool won = false;
    std::vector<SolverStroke> strokes;  // the shortest win found
    // Distinct rests whose strokes were tried, and the strokes flown.
    std::size_t restsSearched = 0;
    std::size_t flights = 0;
    // No round was cut to the beam before the win: no shorter win exists.
    bool breadthFirst = true;
    double seconds = 0;
    int threads = 0;
};

// Searches the played course (playedCourse) from a new round's drop: every
// stroke from each rest, round by round (a round of the search is one more
// stroke), distinct rests only, on every core, until a round holes the ball
// or the limits are reached. The first win found in the shortest round is
// given. Sets up the course's global objects as setupCourse does.
Solution solvePlayedCourse(const SolverLimits& limits);

// The solution as a replay of a round: its strokes' inputs and its strokes.
Replay solutionReplay(const Solution& solution);

// --solve FILE [--write-replay OUT]: reads the hole, searches it, prints the
// shortest win and what the search cost to out; with OUT, writes the win as
// a replay, checked first by the same check as --verify. Status 0 when the
// hole is won within its par, 1 when no win is found or the par is less than
// the shortest win, 2 for a file that cannot be read or written.
int solveCourseFile(const std::string& path, const std::string& replayPath, std::ostream& out,
                    std::ostream& err);
