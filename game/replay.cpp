#include "game/replay.h"

#include <optional>

#include <unistd.h>

#include "game/frame_rules.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/round.h"
#include "game/scorecard.h"
#include "game/stroke_preview.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"
#include "platform/error_message.h"
#include "platform/shown_text.h"

namespace {

// The watching pace: frames between two inputs of a stroke's aim and swing,
// and before the first input once the ball rests.
constexpr int inputGapFrames = 4;
constexpr int restPauseFrames = 60;
// Frames the holed ball stays on screen before the round comes back.
constexpr int holedPauseFrames = 90;
// A flight longer than this never ends: ten minutes of frames.
constexpr long longestFlightFrames = 60L * 60 * 10;

// What a replay watched in the middle of a round puts aside.
struct PutAside {
    Vector3 ballPosition;
    Vector3 ballVelocity;
    Vector3 ballAcceleration;
    bool ballResting;
    bool moving;
    Camera camera;
    Vector3 clubPosition;
    double clubAim;
    double clubSwing;
    double clubPreviousSwing;
    int strokes;
    PlayerInputState input;
    Recording recording;
    bool help;
    bool preview;
};

struct Watching {
    Replay replay;
    PutAside aside;
    std::size_t next = 0;  // the next input to deliver
    int wait = 0;          // frames before it
    int holedFrames = -1;  // frames left on the hole; -1 until holed
};

// The replay asked for, which the next frame begins, and the one watched.
struct Replays {
    std::optional<Replay> asked;
    std::optional<Watching> watching;
};

Replays replays;

PutAside putAside() {
    return {ball->position(),     ball->velocity(),
            ball->acceleration(), ball->resting,
            ballMoving,           camera,
            club.position(),      club.aimAngle(),
            club.swingAngle(),    club.previousSwingAngle(),
            strokesThisRound(),   playerInputState(),
            recording(),          helpShown(),
            strokePreviewShown()};
}

void giveBack(const PutAside& aside) {
    ball->setPosition(aside.ballPosition);
    ball->setVelocity(aside.ballVelocity);
    ball->setAcceleration(aside.ballAcceleration);
    ball->resting = aside.ballResting;
    ballMoving = aside.moving;
    camera = aside.camera;
    club.setPosition(aside.clubPosition);
    club.restoreAngles(aside.clubAim, aside.clubSwing, aside.clubPreviousSwing);
    resumeRound(aside.strokes);
    restorePlayerInput(aside.input);
    restoreRecording(aside.recording);
    showHelp(aside.help);
    showStrokePreview(aside.preview);
    redrawWindow();
}

// A round as it starts: a new ball dropped from the start point, no strokes,
// the handlers remembering nothing. A ball put there after a win may still
// hold the rest flag of its stop on the hole, which only skips the contacts
// of the first step, and the start point in the air touches nothing. What
// the round records is put aside with the player's round, or never kept.
void startReplayedRound() {
    ball->resting = false;
    ballMoving = false;
    resetPlayerInput();
    startNewRound({});
}

// A recorded input to the handler that received it.
void deliver(const RecordedInput& input) {
    if (input.message == Message::KeyDown || input.message == Message::KeyUp) {
        onKey(input.message, input.key);
    } else {
        onMouse(input.message, input.x, input.y);
    }
}

void stopWatching() {
    giveBack(replays.watching->aside);
    replays.watching.reset();
}

std::string strokesText(int strokes) {
    return std::to_string(strokes) + (strokes == 1 ? " stroke" : " strokes");
}

}  // namespace

void watchBestRound(std::int64_t now) {
    const std::string file = bestReplayFile();
    const ReplayReading best = readReplayFile(file);
    if (best.error.empty()) {
        watchReplay(best.replay);
        return;
    }
    noticeNoReplay(now);
    // No round won yet is no fault; a file that is there is named.
    if (access(file.c_str(), F_OK) == 0) {
        reportError("cannot watch the best round: " + shownText(best.error));
    }
}

void watchReplay(const Replay& replay) {
    replays.asked = replay;
}

bool watchingReplay() {
    return replays.watching.has_value() || replays.asked.has_value();
}

void stopReplay() {
    replays.asked.reset();
    if (replays.watching) {
        stopWatching();
    }
}

void beginAskedReplay() {
    if (!replays.asked) {
        return;
    }
    // A replay asked for while one plays starts from the round put aside.
    const PutAside aside = replays.watching ? replays.watching->aside : putAside();
    replays.watching = Watching{std::move(*replays.asked), aside};
    replays.asked.reset();
    startReplayedRound();
    redrawWindow();
}

void replayHoled() {
    if (replays.watching && replays.watching->holedFrames < 0) {
        replays.watching->holedFrames = holedPauseFrames;
    }
}

void feedWatchedReplay() {
    if (!replays.watching) {
        return;
    }
    Watching& now = *replays.watching;
    if (now.holedFrames >= 0) {
        if (now.holedFrames-- == 0) {
            stopWatching();
        }
        return;
    }
    if (ballMoving) {
        now.wait = restPauseFrames;
        return;
    }
    if (now.wait > 0) {
        --now.wait;
        return;
    }
    if (now.next == now.replay.inputs.size()) {
        // The inputs ran out with the ball resting off the hole.
        stopWatching();
        return;
    }
    deliver(now.replay.inputs[now.next++]);
    now.wait = inputGapFrames;
}

void resetReplays() {
    replays = Replays{};
}

ReplayCheck checkReplay(const Replay& replay, Scene& scene) {
    CourseElement& ballElement = *scene.front();
    startReplayedRound();
    std::size_t next = 0;
    long flight = 0;
    // Why the ball last went back to the tee, since it was last struck.
    SendBack sentBack = SendBack::none;
    // The loop of the window, one iteration a frame: the frame's rules in
    // their order, then the next input if the ball rests after them.
    for (;;) {
        const FrameRules rules = playFrameRules({scene, ballElement, *mover, ballMoving, true});
        if (rules.holed) {
            break;
        }
        // A ball is sent back in a frame that moved it, and stays so until
        // the next strike moves it again.
        if (rules.motion == Motion::moving) {
            sentBack = rules.sentBack;
        }
        if (ballMoving) {
            if (++flight > longestFlightFrames) {
                return {1, "does not hole: the ball never comes to rest after input " +
                               std::to_string(next)};
            }
            continue;
        }
        flight = 0;
        if (next == replay.inputs.size()) {
            const std::string after = "does not hole: after all " + std::to_string(next) +
                                      " inputs and " + strokesText(strokesThisRound());
            // The point a ball sent back waits at is the drop above the tee.
            if (sentBack != SendBack::none) {
                return {1,
                        after + " the ball went " +
                            (sentBack == SendBack::hazard ? "into the water" : "off the course") +
                            " and was sent back to the tee"};
            }
            const Vector3 at = ballElement.position();
            return {1, after + " the ball rests at (" + std::to_string(at.x) + ", " +
                           std::to_string(at.y) + ", " + std::to_string(at.z) + "), off the hole"};
        }
        deliver(replay.inputs[next++]);
    }
    const int strokes = strokesThisRound();
    if (next != replay.inputs.size()) {
        return {1, "does not hole: the ball is holed in " + strokesText(strokes) + " at input " +
                       std::to_string(next) + " of " + std::to_string(replay.inputs.size()) +
                       ", before the round's end"};
    }
    if (strokes != replay.strokes) {
        return {1, "does not hole: the inputs hole the ball in " + strokesText(strokes) +
                       ", not the " + std::to_string(replay.strokes) + " claimed"};
    }
    return {0, "holed in " + strokesText(strokes) + " (par " + std::to_string(playedCourse().par) +
                   ")"};
}

std::string otherHole(const Replay& replay) {
    const std::string& played = replay.hole.empty() ? builtInCourseIdentity() : replay.hole;
    if (played == playedCourseIdentity()) {
        return "";
    }
    return "a round of the hole " + played + ", not of this one (" + playedCourseIdentity() +
           "): give --course with that hole's file";
}
