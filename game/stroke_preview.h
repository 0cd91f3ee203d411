#pragma once

#include <string>
#include <vector>

#include "math/vector3.h"

class Ball;
class Scene;

// How a stroke ends, as the frame's rules would find it.
enum class StrokeEnd { rest, cup, water, offCourse, stillMoving };

// The next stroke as the game would play it: a second ball, not in the scene,
// flown by the game's own mover and rules through the scene's pieces.
struct StrokePreview {
    // The line drawn over the ground: the ball's centre where the stroke
    // starts and after every frame. Not its lowest point: a bouncing or
    // resting ball sinks into the grass by up to half its size, and a line
    // under the grass would be hidden.
    std::vector<Vector3> path;
    StrokeEnd end = StrokeEnd::stillMoving;
    // The ball's centre in the frame that ends the stroke: its rest point, or
    // where a send-back rule took it away; the last point after the limit.
    Vector3 endPoint{0, 0, 0};
    // World units, along the ground, from the end to the middle of the cup.
    double fromCup = 0;
    // The same from the resting ball, where the stroke starts.
    double startFromCup = 0;
    // The strike's last swing step is a full one (speed 3.0), not the clamped
    // one from the top of the swing (2.7).
    bool fullStroke = true;
    // Press-and-moves left before the one that strikes.
    int swingSteps = 0;

    bool operator==(const StrokePreview& other) const;
    bool operator!=(const StrokePreview& other) const { return !(*this == other); }
};

// The most game time a preview flies its ball, seconds: far longer than any
// stroke on the course takes.
constexpr double longestPreviewSeconds = 20.0;

// The flight from the resting ball (its position and rest flag) with the given
// velocity, frame by frame as the game plays it: the mover's step, then the
// send-back rules, until the ball stops or is sent back. Touches nothing of
// the resting ball, the scene's pieces or the global mover.
StrokePreview flyStroke(Scene& scene, const Ball& restingBall, Vector3 velocity);

// The preview of the strike that swinging only down leads to, at the club's
// aim, from the resting ball. Flown again only when the ball, its rest flag or
// the strike's velocity changed since the last call: a still frame asks for
// it and costs a comparison.
const StrokePreview& strokePreview(Scene& scene, const Ball& restingBall);

// How many flights strokePreview has flown since the start: for tests and
// benchmarks.
int strokePreviewFlights();

// P: shows the path of the next stroke instead of the aim line, or hides it.
// Shown at the start.
void toggleStrokePreview();
bool strokePreviewShown();
// Shows the path or hides it: a watched replay gives the player's back.
void showStrokePreview(bool shown);

// How far the cup is, what the stroke ends in, which strike it is, and the
// swing: a line each.
std::vector<std::string> strokePreviewLines(const StrokePreview& preview);

// Draws the path with the scene's depth test, so that walls hide it, and a
// ring around the ball where it ends, in a width that follows the window's
// size. Leaves every
// OpenGL state as it found it.
void drawStrokePreview(const StrokePreview& preview);

// The course changed: the next preview is flown again, whatever it starts from.
void forgetStrokePreview();

// Back to the start: shown, nothing flown. The game never needs it;
// resetGameState calls it.
void resetStrokePreview();
