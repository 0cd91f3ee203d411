// Every stroke a player can make, from everywhere a ball can come to rest on
// the course, must end within ten seconds of game time: at rest, or sent back
// to the start point by the hazard or by the rule for a ball that leaves the
// course. A ball that never stops would hang the game, as every event is
// dropped while it moves. A ball at rest lies on something that holds it up,
// never against a wall alone, and from every rest point some stroke moves the
// ball. The sweep's figures are the game's, the balls at rest sunk into a
// piece among them: a change of them is a change of the rules.
//
// The rest points come from dropping the ball on a grid over the whole course
// from above its highest piece, its rows between the border walls' planes so
// that no drop starts on one. From each, the stroke is set up by the real
// input handlers after the real re-aim; the flight runs the game's own frame
// rules (playFrameRules, with no re-aim), on several threads, each with a
// course of its own.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "course/course_table.h"
#include "course/start_point.h"
#include "game/frame_rules.h"
#include "game/hole_solver.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "tests/support/scripted_platform.h"

namespace {

// Ten seconds of game time.
constexpr int frameLimit = 600;
// Grid spacing, the first row's distance from the course's edges, and the drop
// height, world units: the highest piece is at y = 3.
constexpr double gridStep = 0.5;
constexpr double gridOffset = 0.25;
constexpr double courseSize = 8.0;
constexpr double dropHeight = 3.5;
// Arrow releases either way after the re-aim.
constexpr int mostReleases = 31;
// A ball at rest is sunk into a piece when its centre is nearer the plane of
// a piece it touches than its radius less this, world units. A rest stops the
// ball where it is, up to a frame of travel inside the piece, which is less.
constexpr double deepestRest = 0.06;
// A rest point is a trap when no stroke from it moves the ball further than
// this, world units.
constexpr double leastMove = 0.2;

enum class Ending { rest, win, hazard, offCourse, stillMoving };

struct Flight {
    Ending ending = Ending::stillMoving;
    int frames = 0;  // moving frames until the ending
    RestState end{Vector3(0, 0, 0), false};
    bool heldUp = true;  // at rest: a piece under the ball that is not a wall
    bool sunk = false;   // at rest: the ball's centre deep inside a piece it touches
};

// A course of its own for one thread: the ball first, the 66 pieces after it.
class Course {
public:
    Course() {
        scene.add(&ball);
        addCoursePieces(scene, builtInCourse());
    }
    ~Course() {
        for (auto element = scene.begin() + 1; element != scene.end(); ++element) {
            delete *element;
        }
    }
    Course(const Course&) = delete;
    Course& operator=(const Course&) = delete;

    // The frame's rules that do not draw, as the game plays them, until the
    // ball stops, is sent back, or is still moving after the limit.
    Flight fly(const RestState& from, Vector3 velocity) {
        ball.setPosition(from.position);
        ball.setVelocity(velocity);
        ball.resting = from.resting;
        bool moving = false;
        const RulesBall played{scene, ball, mover, moving, false};
        for (int movingFrames = 0;; ++movingFrames) {
            const FrameRules rules = playFrameRules(played);
            if (rules.motion == Motion::justStopped) {
                return {rules.holed ? Ending::win : Ending::rest, movingFrames, now(), heldUp(),
                        sunk()};
            }
            if (movingFrames == frameLimit) {
                return {Ending::stillMoving, frameLimit, now()};
            }
            if (rules.sentBack == SendBack::hazard) {
                return {Ending::hazard, movingFrames + 1, now()};
            }
            if (rules.sentBack == SendBack::offCourse) {
                return {Ending::offCourse, movingFrames + 1, now()};
            }
        }
    }

private:
    RestState now() const { return {ball.position(), ball.resting}; }

    bool heldUp() const {
        for (auto element = scene.begin() + 1; element != scene.end(); ++element) {
            if ((*element)->touches(&ball) && std::fabs((*element)->normal().y) >= 0.1) {
                return true;
            }
        }
        return false;
    }

    bool sunk() const {
        for (auto element = scene.begin() + 1; element != scene.end(); ++element) {
            if ((*element)->touches(&ball)) {
                const Vector3 fromPiece = ball.position() - (*element)->center();
                if (std::fabs(dot((*element)->normal(), fromPiece)) < ball.radius() - deepestRest) {
                    return true;
                }
            }
        }
        return false;
    }

    Ball ball;
    Scene scene;
    BallMover mover{&ball, &scene};
};

struct Shot {
    RestState from;
    Vector3 velocity;
};

// Runs every shot on its own thread's course; the results are in shot order
// whatever the number of threads.
std::vector<Flight> flyAll(const std::vector<Shot>& shots) {
    std::vector<Flight> flights(shots.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        Course course;
        for (std::size_t i = next++; i < shots.size(); i = next++) {
            flights[i] = course.fly(shots[i].from, shots[i].velocity);
        }
    };
    runOnThreads(std::max(1u, std::thread::hardware_concurrency()), worker);
    return flights;
}

// Where the game puts a ball that was sent back: it hangs there still, and
// the next frame re-aims from it.
const RestState startRest{playedCourse().start, false};

enum class Swing { full, fromTheTop };

// The velocity that the player's input for one stroke after the re-aim gives
// the ball, through the real handlers: arrow releases, then the swing steps,
// then the strike.
Vector3 strokeVelocity(const RestState& from, std::uint64_t arrow, int releases, Swing swing) {
    Ball struck;
    struck.setPosition(from.position);
    struck.setVelocity(Vector3(0, 0, 0));
    ball = &struck;
    reAim(struck);
    for (int i = 0; i < releases; ++i) {
        pressKey(arrow);
    }
    if (swing == Swing::full) {
        // 26 → 16 → 6: swing speed −10.
        swingSteps(2, 10);
    } else {
        // Up to 135, then down to 15 and 6: swing speed −9.
        swingSteps(11, -10);
        swingSteps(13, 10);
    }
    EXPECT_EQ(club.swingSpeed(), swing == Swing::full ? -10.0 : -9.0);
    swingSteps(1, 10);
    ball = nullptr;
    return struck.velocity();
}

struct Tally {
    int rests = 0;
    int wins = 0;
    int hazard = 0;
    int offCourse = 0;
    int inTheAir = 0;  // at rest against a wall alone
    int sunk = 0;      // at rest sunk into a piece
    int longest = 0;
    std::size_t longestIndex = 0;

    void count(const Flight& flight, std::size_t index) {
        if (flight.frames > longest) {
            longest = flight.frames;
            longestIndex = index;
        }
        inTheAir += !flight.heldUp;
        sunk += flight.sunk;
        switch (flight.ending) {
            case Ending::rest: ++rests; break;
            case Ending::win: ++wins; break;
            case Ending::hazard: ++hazard; break;
            case Ending::offCourse: ++offCourse; break;
            case Ending::stillMoving: break;
        }
    }
};

std::string text(const Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const Tally& tally) {
    return out << tally.rests << " came to rest, " << tally.wins << " on the hole, "
               << tally.hazard << " sent back by the hazard, " << tally.offCourse
               << " sent back from off the course, " << tally.inTheAir << " at rest in the air, "
               << tally.sunk << " sunk into a piece; longest " << tally.longest << " frames ("
               << tally.longest / 60.0 << " s)";
}

void addRestPoint(std::vector<RestState>& points, const RestState& point) {
    if (std::find(points.begin(), points.end(), point) == points.end()) {
        points.push_back(point);
    }
}

// Every stroke a player can make from each point, the points in order.
std::vector<Shot> strokesFrom(const std::vector<RestState>& points) {
    const std::uint64_t arrows[] = {VirtualKey::left, VirtualKey::right};
    std::vector<Shot> strokes;
    for (const RestState& from : points) {
        for (const std::uint64_t arrow : arrows) {
            for (int releases = arrow == VirtualKey::left ? 0 : 1; releases <= mostReleases;
                 ++releases) {
                for (const Swing swing : {Swing::full, Swing::fromTheTop}) {
                    strokes.push_back({from, strokeVelocity(from, arrow, releases, swing)});
                }
            }
        }
    }
    return strokes;
}

// The points that no stroke of strokesFrom(points) moves the ball further than
// the least move from. A send-back moves the ball too: it ends at the start
// point.
int countTraps(const std::vector<RestState>& points, const std::vector<Flight>& flights) {
    const std::size_t strokesPerPoint = flights.size() / points.size();
    int traps = 0;
    for (std::size_t p = 0; p < points.size(); ++p) {
        double longestMove = 0.0;
        for (std::size_t s = p * strokesPerPoint; s < (p + 1) * strokesPerPoint; ++s) {
            const Vector3 move = flights[s].end.position - points[p].position;
            longestMove = std::max(longestMove, move.length());
        }
        if (longestMove <= leastMove && ++traps <= 10) {
            ADD_FAILURE() << "no stroke from " << text(points[p].position)
                          << " moves the ball further than " << longestMove;
        }
    }
    return traps;
}

TEST(StrokeSweepTest, EveryStrokeFromEveryRestPointEndsWithinTenSeconds) {
    ScriptedPlatform platform;
    resetGameState(platform);

    // The drops: the grid over the course, and the start-up drop that every
    // new round begins with.
    std::vector<Shot> drops;
    const int rows = static_cast<int>(courseSize / gridStep);
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < rows; ++k) {
            const Vector3 over(gridOffset + i * gridStep, dropHeight, gridOffset + k * gridStep);
            drops.push_back({{over, false}, startVelocity});
        }
    }
    drops.push_back({startRest, startVelocity});
    const std::vector<Flight> landings = flyAll(drops);

    Tally dropTally;
    std::vector<RestState> restPoints;
    for (std::size_t d = 0; d < drops.size(); ++d) {
        const Flight& landing = landings[d];
        const Vector3 at = drops[d].from.position;
        EXPECT_NE(landing.ending, Ending::stillMoving)
            << "the drop at (" << at.x << ", " << at.z << ") still moves after 10 s";
        dropTally.count(landing, d);
        // A ball on the hole starts a new round, which the start-up drop covers.
        if (landing.ending != Ending::win && landing.ending != Ending::stillMoving) {
            addRestPoint(restPoints, landing.end);
        }
    }

    // The strokes, rest point by rest point, each point's in one run.
    const std::vector<Shot> strokes = strokesFrom(restPoints);
    const std::vector<Flight> flights = flyAll(strokes);

    Tally strokeTally;
    int stillMoving = 0;
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        const Flight& flight = flights[s];
        strokeTally.count(flight, s);
        if (flight.ending == Ending::stillMoving && ++stillMoving <= 10) {
            const Vector3 at = strokes[s].from.position;
            const Vector3 v = strokes[s].velocity;
            ADD_FAILURE() << "the stroke " << text(v) << " from " << text(at)
                          << " still moves after 10 s";
        }
    }
    EXPECT_EQ(stillMoving, 0) << "strokes that did not end within 10 s";
    EXPECT_EQ(dropTally.inTheAir + strokeTally.inTheAir, 0) << "balls at rest against a wall";

    const int traps = countTraps(restPoints, flights);
    EXPECT_EQ(traps, 0) << "rest points that no stroke moves the ball from";

    // The figures of the whole sweep, as the rules give them.
    EXPECT_EQ(restPoints.size(), 173u);
    EXPECT_EQ(strokeTally.rests, 16845);
    EXPECT_EQ(strokeTally.wins, 20);
    EXPECT_EQ(strokeTally.hazard, 4915);
    EXPECT_EQ(strokeTally.offCourse, 18);
    EXPECT_EQ(strokeTally.longest, 480);
    // No rest point, where the strokes start from, is sunk into a piece.
    EXPECT_EQ(dropTally.sunk, 0) << "rest points sunk into a piece";
    // The strokes' own rests that are sunk are a figure of the rules: each
    // slid into the piece across its rim, edge on, and none crossed a face.
    // The contact begins with the ball already deep in the piece's plane, and
    // a ball leaving that plane keeps its velocity, so it comes to rest where
    // the rest rule stops it: 48 with the centre over the piece's own face
    // (all but one in a triangle, most of them in the bowl's chute and the
    // slopes that meet it), the others beside a piece's rim, which the
    // contact reaches past.
    EXPECT_EQ(strokeTally.sunk, 80) << "stroke rests sunk into a piece";
    // None of them holds the ball: from each, some stroke moves it clear.
    std::vector<RestState> sunkRests;
    for (const Flight& flight : flights) {
        if (flight.sunk) {
            addRestPoint(sunkRests, flight.end);
        }
    }
    const int sunkTraps = countTraps(sunkRests, flyAll(strokesFrom(sunkRests)));
    EXPECT_EQ(sunkTraps, 0) << "sunk stroke rests that no stroke moves the ball from";

    std::cout << "drops: " << drops.size() << ", " << dropTally << ", from "
              << text(drops[dropTally.longestIndex].from.position) << "\n"
              << "rest points: " << restPoints.size() << ", traps " << traps << "\n"
              << "sunk stroke rests: " << sunkRests.size() << ", traps " << sunkTraps << "\n"
              << "strokes: " << strokes.size() << ", " << strokeTally << ", the stroke "
              << text(strokes[strokeTally.longestIndex].velocity) << " from "
              << text(strokes[strokeTally.longestIndex].from.position) << "\n";
}

}  // namespace
