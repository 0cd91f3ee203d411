/*
 * Searches breadth-first for the fewest strokes that hole the ball, with rests as nodes and
 * strokes as edges. For each round solvePlayedCourse asks the real handlers, through the global
 * ball and club, for the velocity of each candidate stroke, on one thread. flyAll then flies those
 * velocities in parallel on private courses, and the new rests become the next round. That order
 * matters: the global objects must exist before velocities are asked for, and worker threads
 * receive finished velocities instead of aiming. A win is traced back through parent links, turned
 * into key inputs, and can be replayed and written out.
 */
#include "game/hole_solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_map>

#include "course/course_file.h"
#include "course/start_point.h"
#include "game/frame_rules.h"
#include "game/game_setup.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/replay.h"
#include "game/scorecard.h"
#include "game/state_files.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"
#include "platform/error_message.h"
#include "platform/shown_text.h"

namespace {

// Bounds both solverStrokes() and strokeVelocities(), which must walk the same range. It gives 41
// aims with the left arrow and 40 with the right, each with two swings: 162 strokes.
constexpr int mostReleases = 40;
// A flight longer than this never ends: ten minutes of frames, as --verify has it.
constexpr long longestFlightFrames = 60L * 60 * 10;
// Swing steps of each strike: two down from the start of the swing and the
// strike; or up to the top (eleven, the last one clamped there), down to the
// bottom (thirteen, the last one clamped) and the strike.
constexpr int fullStrikeSteps = 3;
constexpr int softRaiseSteps = 11;
constexpr int softStrikeSteps = 14;

enum class Ending { rest, holed, lost };

// The end is a new rest only when the ending is rest; for holed and lost it is merely where the
// flight began, or a filler.
struct Flight {
    Ending ending;
    RestState end;
};

// A course of its own for one thread: its ball first, the pieces after it,
// played by the frame's rules as --verify plays them, without the re-aim:
// strokes are aimed on the global club, from the rest alone.
class Flyer {
public:
    explicit Flyer(const Course& course) {
        scene.add(&ball);
        addCoursePieces(scene, course);
        pieces.reserve(course.pieces.size());
        // The ball is the scene's first element and a member of this class, so ownership starts at
        // the second: taking the ball too would delete a member.
        for (auto element = scene.begin() + 1; element != scene.end(); ++element) {
            pieces.emplace_back(*element);
        }
    }

    // One frame at a time, in the loop's order, until the ball rests (where a
    // send-back rule put it, if one did), is holed, or never stops.
    Flight fly(const RestState& from, Vector3 velocity) {
        // A Flyer is reused for many flights, so position, velocity and rest flag are all set
        // anew; one left over would make a result depend on which shots this thread flew before.
        ball.setPosition(from.position);
        ball.setVelocity(velocity);
        ball.resting = from.resting;
        bool moving = false;
        for (long frame = 0; frame <= longestFlightFrames; ++frame) {
            if (playFrameRules({scene, ball, mover, moving, false}).holed) {
                return {Ending::holed, from};
            }
            // Tested after the frame, not before: moving starts false, and a check ahead of the
            // first frame would end the flight where it began.
            if (!moving) {
                return {Ending::rest, {ball.position(), ball.resting}};
            }
        }
        return {Ending::lost, from};
    }

private:
    // Declared in this order because the mover is built from the addresses of the ball and the
    // scene; the pieces come last and so are destroyed first.
    Ball ball;
    Scene scene;
    BallMover mover{&ball, &scene};
    std::vector<std::unique_ptr<CourseElement>> pieces;
};

// A rest reached in the search, with the stroke that reached it from the rest before.
struct Node {
    RestState rest;
    // An index into the node list. The first rest is its own parent, which is how pathTo knows
    // where to stop.
    std::size_t parent;
    std::size_t stroke;
};

// Indices into the nodes and into solverStrokes(), with the velocity worked out beforehand so that
// a thread needs neither club nor handlers.
struct Shot {
    std::size_t node;
    std::size_t stroke;
    Vector3 velocity;
};

// Flies every shot on every core, each thread on a course of its own; the
// flights are in shot order whatever the number of threads.
std::vector<Flight> flyAll(const Course& course, const std::vector<Node>& nodes,
                           const std::vector<Shot>& shots, unsigned threads) {
    // Sized before the threads start: each writes only the elements whose index it claimed, so the
    // vector never grows and needs no lock.
    std::vector<Flight> flights(shots.size(), Flight{Ending::lost, {Vector3(0, 0, 0), false}});
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        Flyer flyer(course);
        // The atomic increment hands each index to one thread. Taking shots one at a time evens
        // out the load, since one flight may take a few frames and another run to the limit.
        for (std::size_t i = next++; i < shots.size(); i = next++) {
            flights[i] = flyer.fly(nodes[shots[i].node].rest, shots[i].velocity);
        }
    };
    runOnThreads(threads, worker);
    return flights;
}

// The swing speed, degrees, that the strike's swing leaves the club with
// just before the input that strikes: the handlers' own answer.
double swingSpeedOf(bool soft) {
    club.reset();
    resetPlayerInput();
    const std::vector<RecordedInput> inputs = strokeInputs({VirtualKey::left, 0, soft});
    // Stops short of the last input, the key release that strikes. A full swing has 3 presses,
    // hence 6 inputs, of which 5 are sent; a soft one has 25 presses and sends 49 of 50.
    for (std::size_t i = 0; i + 1 < inputs.size(); ++i) {
        onKey(inputs[i].message, inputs[i].key);
    }
    resetPlayerInput();
    return club.swingSpeed();
}

// The velocities of every stroke from the rest, in the order of
// solverStrokes(): the real re-aim and arrow releases on the global ball and
// club, and the strike's velocity at each aim for the two swings.
std::vector<Vector3> strokeVelocities(const RestState& rest, double fullSpeed, double softSpeed) {
    // Needs the global ball that setupCourse makes. The order of the pushes below must match
    // solverStrokes(), because the caller pairs the two lists by index alone.
    ball->setPosition(rest.position);
    ball->setVelocity(Vector3(0, 0, 0));
    std::vector<Vector3> velocities;
    velocities.reserve(solverStrokes().size());
    for (const std::uint64_t arrow : {VirtualKey::left, VirtualKey::right}) {
        // Aims afresh for each direction; otherwise the right turns would start from the club
        // turned 40 releases to the left.
        reAim(*ball);
        resetPlayerInput();
        for (int releases = 0; releases <= mostReleases; ++releases) {
            // The turns add up: each pass makes one more release from the previous aim, so pass n
            // stands n releases from the re-aim without starting over.
            if (releases > 0) {
                onKey(Message::KeyDown, arrow);
                onKey(Message::KeyUp, arrow);
            }
            // No turn to the right is the same aim as no turn to the left, already pushed, and
            // solverStrokes() leaves it out as well.
            if (arrow == VirtualKey::right && releases == 0) {
                continue;
            }
            velocities.push_back(strikeVelocity(fullSpeed));
            velocities.push_back(strikeVelocity(softSpeed));
        }
    }
    return velocities;
}

// Distance over the ground only; height is ignored. It ranks rests for the beam and does not
// decide whether a ball is holed.
double fromCup(const RestState& rest) {
    const Vector3 cup = hole.position();
    return std::hypot(rest.position.x - cup.x, rest.position.z - cup.z);
}

// The winning stroke ends in no node, so it is passed separately and put first. If stroke 3 led
// from the first rest to node 5 and stroke 10 holed from there, the walk collects 10, 3 and the
// reversal gives 3, 10.
std::vector<SolverStroke> pathTo(const std::vector<Node>& nodes, std::size_t node,
                                 std::size_t lastStroke) {
    std::vector<SolverStroke> strokes{solverStrokes()[lastStroke]};
    for (std::size_t at = node; nodes[at].parent != at; at = nodes[at].parent) {
        strokes.push_back(solverStrokes()[nodes[at].stroke]);
    }
    std::reverse(strokes.begin(), strokes.end());
    return strokes;
}

// Down and up go in pairs, since the release is what makes the handlers act.
void pressKey(std::vector<RecordedInput>& inputs, std::uint64_t key, int times) {
    for (int i = 0; i < times; ++i) {
        inputs.push_back({Message::KeyDown, key, 0, 0});
        inputs.push_back({Message::KeyUp, key, 0, 0});
    }
}

std::string strokeText(const SolverStroke& stroke) {
    std::string text = stroke.releases == 0
                           ? "straight at the cup"
                           : std::to_string(stroke.releases) +
                                 (stroke.arrow == VirtualKey::left ? " left" : " right");
    return text + (stroke.soft ? ", soft" : ", full");
}

}  // namespace

// With 0 or 1 threads the worker runs on the caller alone. Each thread gets a copy of the
// function, so whatever the workers share must be captured by reference, as flyAll does.
void runOnThreads(unsigned threads, const std::function<void()>& worker) {
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

// Compares bytes, not numbers, so 0.0 and -0.0 are different rests. The hash reads the same bits,
// which keeps equal rests in equal buckets.
bool RestState::operator==(const RestState& other) const {
    return std::memcmp(&position, &other.position, sizeof position) == 0 &&
           resting == other.resting;
}

std::size_t RestStateHash::operator()(const RestState& rest) const {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::uint64_t z = 0;
    std::memcpy(&x, &rest.position.x, sizeof x);
    std::memcpy(&y, &rest.position.y, sizeof y);
    std::memcpy(&z, &rest.position.z, sizeof z);
    std::uint64_t h = x * 0x9E3779B97F4A7C15ull;
    h ^= y + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= z + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ static_cast<std::uint64_t>(rest.resting));
}

// Built once, on the first call. The index follows from the loops: left with n releases is 2n,
// plus 1 if soft; right is 82 + 2(n - 1), plus 1 if soft, so one right, soft is 83 and the last is
// 161.
const std::vector<SolverStroke>& solverStrokes() {
    static const std::vector<SolverStroke> strokes = [] {
        std::vector<SolverStroke> all;
        for (const std::uint64_t arrow : {VirtualKey::left, VirtualKey::right}) {
            for (int releases = arrow == VirtualKey::left ? 0 : 1; releases <= mostReleases;
                 ++releases) {
                for (const bool soft : {false, true}) {
                    all.push_back({arrow, releases, soft});
                }
            }
        }
        return all;
    }();
    return strokes;
}

std::vector<RecordedInput> strokeInputs(const SolverStroke& stroke) {
    std::vector<RecordedInput> inputs;
    pressKey(inputs, stroke.arrow, stroke.releases);
    if (stroke.soft) {
        pressKey(inputs, VirtualKey::w, softRaiseSteps);
        pressKey(inputs, VirtualKey::s, softStrikeSteps);
    } else {
        pressKey(inputs, VirtualKey::s, fullStrikeSteps);
    }
    return inputs;
}

Solution solvePlayedCourse(const SolverLimits& limits) {
    const auto started = std::chrono::steady_clock::now();
    const Course& course = playedCourse();
    Scene aimScene;
    setupCourse(aimScene);
    Solution solution;
    // hardware_concurrency() may return 0 when the count is unknown; one thread is used then.
    solution.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const unsigned threads = static_cast<unsigned>(solution.threads);

    // The round's drop from the start point gives the first rest.
    std::vector<Node> nodes{{{course.start, false}, 0, 0}};
    const Flight drop = flyAll(course, nodes, {{0, 0, startVelocity}}, 1).front();
    // A drop that is holed or never stops leaves no rest to strike from, so the result is unwon
    // with nothing searched.
    if (drop.ending != Ending::rest) {
        solution.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return solution;
    }
    // The list starts over with the settled rest as its root; the start point in mid-air is not a
    // place to strike from.
    nodes = {{drop.end, 0, 0}};
    std::unordered_map<RestState, std::size_t, RestStateHash> seen{{drop.end, 0}};
    std::vector<std::size_t> round{0};

    const std::vector<SolverStroke>& strokes = solverStrokes();
    const double fullSpeed = swingSpeedOf(false);
    const double softSpeed = swingSpeedOf(true);
    for (int depth = 1; depth <= limits.mostStrokes && !round.empty(); ++depth) {
        std::vector<Shot> shots;
        shots.reserve(round.size() * strokes.size());
        // Done on this thread before any flight, because the aiming changes the global ball and
        // club.
        for (const std::size_t node : round) {
            const std::vector<Vector3> velocities =
                strokeVelocities(nodes[node].rest, fullSpeed, softSpeed);
            for (std::size_t s = 0; s < strokes.size(); ++s) {
                shots.push_back({node, s, velocities[s]});
            }
        }
        solution.restsSearched += round.size();
        solution.flights += shots.size();
        const std::vector<Flight> flights = flyAll(course, nodes, shots, threads);

        std::vector<std::size_t> nextRound;
        // Read in shot order, so the win chosen and the parent kept for each rest do not depend on
        // thread timing.
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const Flight& flight = flights[i];
            if (flight.ending == Ending::holed) {
                solution.won = true;
                solution.strokes = pathTo(nodes, shots[i].node, shots[i].stroke);
                break;
            }
            // A rest seen before is dropped, including a stroke that leaves the ball where it was.
            // The first way to reach a rest took no more strokes than a later one, so nothing
            // shorter is lost.
            if (flight.ending == Ending::rest && seen.emplace(flight.end, nodes.size()).second) {
                nextRound.push_back(nodes.size());
                nodes.push_back({flight.end, shots[i].node, shots[i].stroke});
            }
        }
        if (solution.won) {
            break;
        }
        // Comes after the check for a win, so a win in this round still counts as breadth-first.
        // Rests cut here stay in seen and are not taken up again if a later round reaches them.
        if (nextRound.size() > limits.beamWidth) {
            // The nearest to the cup first; equally near, the first found.
            std::stable_sort(nextRound.begin(), nextRound.end(), [&](std::size_t a, std::size_t b) {
                return fromCup(nodes[a].rest) < fromCup(nodes[b].rest);
            });
            nextRound.resize(limits.beamWidth);
            solution.breadthFirst = false;
        }
        round = std::move(nextRound);
    }
    // The search drove the real handlers, so their input state and the scorecard are cleared for
    // whatever runs next.
    resetPlayerInput();
    resetScorecard();
    solution.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return solution;
}

// Takes the hole's identity from the played course, so it must be called while the searched hole
// is still the one played.
Replay solutionReplay(const Solution& solution) {
    Replay replay;
    replay.gameVersion = QUINDLE_VERSION;
    replay.rulesVersion = rulesVersion;
    for (const SolverStroke& stroke : solution.strokes) {
        const std::vector<RecordedInput> inputs = strokeInputs(stroke);
        replay.inputs.insert(replay.inputs.end(), inputs.begin(), inputs.end());
    }
    replay.strokes = static_cast<int>(solution.strokes.size());
    replay.hole = playedCourseIdentity();
    return replay;
}

int solveCourseFile(const std::string& path, const std::string& replayPath, std::ostream& out,
                    std::ostream& err) {
    const CourseReading reading = readCourseFile(path);
    if (!reading.error.empty()) {
        reportError(err, shownText(reading.error));
        return 2;
    }
    // Must come before the search, which reads its hole from playedCourse().
    playCourse(reading.course);
    const Solution solution = solvePlayedCourse(SolverLimits());
    const int par = reading.course.par;
    out << reading.course.name << " (par " << par << ", hole " << playedCourseIdentity() << ")\n"
        << "searched " << solution.restsSearched << " rests, " << solution.flights
        << " strokes flown, in " << solution.seconds << " s on " << solution.threads << " threads"
        << (solution.breadthFirst ? "" : ", by a beam of the rests nearest the cup") << '\n';
    if (!solution.won) {
        out << "no win found in " << SolverLimits().mostStrokes << " strokes\n";
        return 1;
    }
    const int shortest = static_cast<int>(solution.strokes.size());
    out << (solution.breadthFirst ? "shortest win: " : "shortest win found: ") << shortest
        << (shortest == 1 ? " stroke\n" : " strokes\n");
    for (std::size_t i = 0; i < solution.strokes.size(); ++i) {
        out << "  " << i + 1 << ". " << strokeText(solution.strokes[i]) << '\n';
    }
    if (!replayPath.empty()) {
        const Replay replay = solutionReplay(solution);
        Scene scene;
        // The search left the global ball at some tried rest; the check needs the course built
        // anew, with the ball on the start point.
        deleteGameObjects();
        setupCourse(scene);
        const ReplayCheck check = checkReplay(replay, scene);
        if (check.status != 0) {
            reportError(err, "the win does not replay: " + check.message);
            return 1;
        }
        // Reached only when the replay check passed, so a win that fails it leaves no file. An
        // empty reason means the write succeeded.
        const std::string why = replaceStateFile(replayPath, formatReplay(replay));
        if (!why.empty()) {
            reportError(err, shownText(why));
            return 2;
        }
        out << "wrote " << shownText(replayPath) << '\n';
    }
    // Judged last, so the list of strokes and the replay are out even when the status is 1. A par
    // of 2 with a shortest win of 3 fails; a par of 3 passes.
    if (par < shortest) {
        out << "the par, " << par << ", is less than the shortest win\n";
        return 1;
    }
    return 0;
}
