#include "game/stroke_preview.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include <GL/gl.h>

#include "game/aim_line.h"
#include "game/frame_rules.h"
#include "game/process_state.h"
#include "game/stroke.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"

namespace {

const int longestPreviewFrames = static_cast<int>(std::lround(longestPreviewSeconds / frameTime));

// World units: the ring around the ball where the path ends, a little wider
// than the ball.
constexpr double ringRadius = 0.15;
constexpr int ringSegments = 32;

// What the last flight was flown from, and what it gave.
struct Flown {
    const Scene* scene;
    Vector3 from;
    bool resting;
    Vector3 velocity;
    StrokePreview preview;
};

// The last flight, how many there were, and whether the path is shown; put
// back at once.
struct PreviewState {
    std::optional<Flown> lastFlown;
    int flights = 0;
    bool shown = true;
};

PreviewState state;

bool sameStart(const Flown& flown, const Scene& scene, const Ball& restingBall,
               const Vector3& velocity) {
    return flown.scene == &scene && flown.from == restingBall.position() &&
           flown.resting == restingBall.resting && flown.velocity == velocity;
}

}  // namespace

bool StrokePreview::operator==(const StrokePreview& other) const {
    return path == other.path && end == other.end && endPoint == other.endPoint &&
           fromCup == other.fromCup && startFromCup == other.startFromCup &&
           fullStroke == other.fullStroke && swingSteps == other.swingSteps;
}

StrokePreview flyStroke(Scene& scene, const Ball& restingBall, Vector3 velocity) {
    Ball flying;
    flying.setPosition(restingBall.position());
    flying.setVelocity(velocity);
    flying.resting = restingBall.resting;
    // The mover skips the scene's first element, the real ball, as it does
    // for that one: the flight meets the same pieces in the same order.
    BallMover flightMover(&flying, &scene);

    StrokePreview preview;
    preview.path.reserve(static_cast<std::size_t>(longestPreviewFrames) + 1);
    preview.path.push_back(flying.position());
    preview.endPoint = flying.position();
    // One frame each through the frame's own rules, none of which aims: the
    // path notes where each step left the ball, and a send-back rule ends the
    // stroke where it found the ball.
    bool moving = false;
    const RulesBall played{scene, flying, flightMover, moving, false};
    const auto notePoint = [&preview, &flying](const FrameRules& found) {
        if (found.motion == Motion::moving) {
            preview.path.push_back(flying.position());
            preview.endPoint = flying.position();
        }
    };
    int movingFrames = 0;
    // After the last moving frame, only the frame that finds the ball stopped.
    while (movingFrames < longestPreviewFrames || atRest(flightMover.ballSpeed())) {
        const FrameRules rules = playFrameRules(played, notePoint);
        if (rules.sentBack != SendBack::none) {
            preview.end =
                rules.sentBack == SendBack::hazard ? StrokeEnd::water : StrokeEnd::offCourse;
            break;
        }
        if (rules.motion != Motion::moving) {
            preview.end = rules.holed ? StrokeEnd::cup : StrokeEnd::rest;
            break;
        }
        ++movingFrames;
    }
    const Vector3 cup = hole.position();
    preview.fromCup = std::hypot(preview.endPoint.x - cup.x, preview.endPoint.z - cup.z);
    const Vector3 start = restingBall.position();
    preview.startFromCup = std::hypot(start.x - cup.x, start.z - cup.z);
    return preview;
}

const StrokePreview& strokePreview(Scene& scene, const Ball& restingBall) {
    const NextStrike next = nextStrike();
    const Vector3 velocity = strikeVelocity(next.swingSpeed);
    if (!state.lastFlown || !sameStart(*state.lastFlown, scene, restingBall, velocity)) {
        state.lastFlown = Flown{&scene, restingBall.position(), restingBall.resting, velocity,
                                flyStroke(scene, restingBall, velocity)};
        ++state.flights;
    }
    // The swing's steps change the words, not the flight.
    state.lastFlown->preview.fullStroke = next.fullStep;
    state.lastFlown->preview.swingSteps = next.swingSteps;
    return state.lastFlown->preview;
}

int strokePreviewFlights() {
    return state.flights;
}

void toggleStrokePreview() {
    state.shown = !state.shown;
}

bool strokePreviewShown() {
    return state.shown;
}

void showStrokePreview(bool shownNow) {
    state.shown = shownNow;
}

std::vector<std::string> strokePreviewLines(const StrokePreview& preview) {
    std::vector<std::string> lines;
    char text[64];
    std::snprintf(text, sizeof text, "Cup %.1f away", preview.startFromCup);
    lines.emplace_back(text);
    switch (preview.end) {
        case StrokeEnd::rest: {
            std::snprintf(text, sizeof text, "Rests %.1f from the cup", preview.fromCup);
            lines.emplace_back(text);
            break;
        }
        case StrokeEnd::cup: lines.emplace_back("In the cup!"); break;
        case StrokeEnd::water: lines.emplace_back("Into the water"); break;
        case StrokeEnd::offCourse: lines.emplace_back("Off the course"); break;
        case StrokeEnd::stillMoving: lines.emplace_back("Still rolling after 20 s"); break;
    }
    lines.emplace_back(preview.fullStroke ? "Full stroke" : "Soft \u2013 Backspace: full");
    // The presses down the player makes, the strike's own with them.
    if (preview.swingSteps == 0) {
        lines.emplace_back("Next press strikes");
    } else {
        lines.push_back(std::to_string(preview.swingSteps + 1) + " presses to strike");
    }
    return lines;
}

void drawStrokePreview(const StrokePreview& preview) {
    if (preview.path.empty()) {
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(static_cast<float>(groundLineWidth()));
    glColor3f(1, 1, 0);
    glBegin(GL_LINE_STRIP);
    for (const Vector3& point : preview.path) {
        glVertex3d(point.x, point.y, point.z);
    }
    glEnd();

    // White where the ball stays, red where the stroke is lost.
    const bool stays = preview.end == StrokeEnd::rest || preview.end == StrokeEnd::cup;
    glColor3f(1, stays ? 1.0f : 0.0f, stays ? 1.0f : 0.0f);
    const Vector3 centre = preview.path.back();
    const double pi = std::acos(-1.0);
    glBegin(GL_LINE_LOOP);
    for (int segment = 0; segment < ringSegments; ++segment) {
        const double angle = 2 * pi * segment / ringSegments;
        glVertex3d(centre.x + ringRadius * std::cos(angle), centre.y,
                   centre.z + ringRadius * std::sin(angle));
    }
    glEnd();
    glPopAttrib();
}

void forgetStrokePreview() {
    state.lastFlown.reset();
}

void resetStrokePreview() {
    state = PreviewState{};
}
