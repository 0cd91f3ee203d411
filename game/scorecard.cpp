#include "game/scorecard.h"

#include <iostream>

#include "game/best_round.h"
#include "game/process_state.h"
#include "game/replay.h"
#include "game/state_files.h"

namespace {

int strokes = 0;
int best = 0;
// Where the best round is kept, from the start of the run.
std::string bestFile;
// A failed write is reported once a run: the best round's and its replays'
// files share a folder, and mostly its fault.
bool writeFailureReported = false;

// The fewer of two rounds, where 0 is no round.
int fewer(int a, int b) {
    if (a == 0 || (b != 0 && b < a)) {
        return b;
    }
    return a;
}

std::string strokesText(int count) {
    return std::to_string(count) + (count == 1 ? " stroke" : " strokes");
}

// The best round's number, or a dash when there is none.
std::string bestText() {
    return best != 0 ? std::to_string(best) : "\u2013";
}

}  // namespace

void startScorecard() {
    strokes = 0;
    bestFile = bestRoundFile();
    best = readBestRound(bestFile);
    writeFailureReported = false;
    startRecording();
}

void resetScorecard() {
    strokes = 0;
    best = 0;
    bestFile.clear();
    writeFailureReported = false;
}

void countStroke() {
    ++strokes;
}

void startNewRound() {
    strokes = 0;
    startRecording();
}

int strokesThisRound() {
    return strokes;
}

void resumeRound(int strokesSoFar) {
    strokes = strokesSoFar;
}

int bestRound() {
    return best;
}

RoundResult finishRound() {
    const int won = strokes;
    // Another run of the game may have kept a better round meanwhile.
    const int kept = readBestRound(bestFile);
    const int before = fewer(best, kept);
    const int better = fewer(before, won <= mostBestStrokes ? won : 0);
    std::string why;
    if (better != kept && better != 0) {
        why = writeBestRound(bestFile, better);
        if (!why.empty() && !writeFailureReported) {
            writeFailureReported = true;
            std::cerr << "Quindle Golf: cannot keep the best round: " << why << '\n';
        }
    }
    // A round that only equals the best, or a best that the file could not
    // take, leaves the best round's replay alone.
    const bool newBest = better == won && better != before;
    const std::string replayWhy = keepWonRound(won, newBest && why.empty());
    if (!replayWhy.empty() && !writeFailureReported) {
        writeFailureReported = true;
        std::cerr << "Quindle Golf: cannot keep the round's replay: " << replayWhy << '\n';
    }
    const std::string result = strokesText(won) + " (par " + std::to_string(playedCourse().par) + ")";
    if (!why.empty()) {
        // The scorecard keeps showing the best that the next run will find;
        // the player learns where they look that this one was lost.
        best = before;
        // The banner is one line over the scene: the reason is the box's.
        return {"In the cup! " + result + " \u2013 best " + std::to_string(better) + ", not saved",
                "You win!\n" + result + ". Best: " + std::to_string(better) +
                    " (not saved: " + failureReason(why) + ")"};
    }
    best = better;
    return {
        "In the cup! " + result + (newBest ? " \u2013 a new best" : " \u2013 best " + bestText()),
        "You win!\n" + result + ". Best: " + bestText() + "."};
}

std::vector<std::string> scorecardLines() {
    return {"Stroke " + std::to_string(strokes),
            "Par " + std::to_string(playedCourse().par) + " \u2013 " + playedCourse().name,
            "Best " + bestText()};
}
