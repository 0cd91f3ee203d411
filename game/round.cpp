#include "game/round.h"

#include "course/start_point.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/process_state.h"
#include "game/recording.h"
#include "game/scorecard.h"
#include "game/sounds.h"
#include "game/state_files.h"
#include "physics/ball.h"
#include "platform/error_message.h"
#include "platform/shown_text.h"

namespace {

// A failed write is reported once a run: the best round's and its replays'
// files share a folder, and mostly its fault.
bool writeFailureReported = false;

void reportWriteFailure(const std::string& what) {
    if (!writeFailureReported) {
        writeFailureReported = true;
        reportError(shownText(what));
    }
}

std::string strokesText(int count) {
    return std::to_string(count) + (count == 1 ? " stroke" : " strokes");
}

}  // namespace

void startFirstRound() {
    startScorecard();
    startRecording({});
    writeFailureReported = false;
}

void startNewRound(const std::vector<RecordedInput>& remembered) {
    showBanner("");
    clearStrokes();
    startRecording(remembered);
    ball->setPosition(playedCourse().start);
    ball->setVelocity(startVelocity);
    redrawWindow();
}

RoundResult finishRound() {
    const int won = strokesThisRound();
    const int shownBefore = bestRound();
    const BestKept kept = keepBestRound();
    if (!kept.why.empty()) {
        reportWriteFailure("cannot keep the best round: " + kept.why);
    }
    // A round that only equals the best, or a best that the file could not
    // take, leaves the best round's replay alone.
    const bool newBest = kept.better == won && kept.better != kept.before;
    const std::string replayWhy = keepWonRound(won, newBest && kept.why.empty());
    if (!replayWhy.empty()) {
        reportWriteFailure("cannot keep the round's replay: " + replayWhy);
    }
    const std::string result =
        strokesText(won) + " (par " + std::to_string(playedCourse().par) + ")";
    RoundResult shown;
    if (!kept.why.empty()) {
        // The scorecard keeps showing the best that the next run will find;
        // the player learns where they look that this one was lost. The
        // banner is one line over the scene: the reason is the box's.
        shown = {"In the cup! " + result + " \u2013 best " + std::to_string(kept.better) +
                     ", not saved",
                 "You win!\n" + result + ". Best: " + std::to_string(kept.better) +
                     " (not saved: " + failureReason(kept.why) + ")"};
    } else {
        const std::string best = bestText(bestRound());
        shown = {"In the cup! " + result + (newBest ? " \u2013 a new best" : " \u2013 best " + best),
                 "You win!\n" + result + ". Best: " + best + "."};
    }
    // A replay that could not be kept is said as the best is: V would
    // otherwise find no round, or an older one. A banner that says the best
    // was not saved says enough.
    if (!replayWhy.empty()) {
        if (kept.why.empty()) {
            shown.banner += ", no replay";
        }
        shown.box += "\n(replay not saved: " + failureReason(replayWhy) + ")";
    }
    showBanner(shown.banner);
    // The best sounds when the scorecard now shows this round as its best,
    // fewer than the one it showed.
    soundWin(bestRound() == won && (shownBefore == 0 || won < shownBefore));
    return shown;
}

void resetRound() {
    writeFailureReported = false;
}
