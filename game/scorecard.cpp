#include "game/scorecard.h"

#include <iostream>

#include "game/best_round.h"
#include "game/replay.h"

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

void countStroke() {
    ++strokes;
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

std::string finishRound() {
    const int won = strokes;
    // Another run of the game may have kept a better round meanwhile.
    const int kept = readBestRound(bestFile);
    const int before = fewer(best, kept);
    const int newBest = fewer(before, won <= mostBestStrokes ? won : 0);
    std::string why;
    if (newBest != kept && newBest != 0) {
        why = writeBestRound(bestFile, newBest);
        if (!why.empty() && !writeFailureReported) {
            writeFailureReported = true;
            std::cerr << "Quindle Golf: cannot keep the best round: " << why << '\n';
        }
    }
    // A round that only equals the best, or a best that the file could not
    // take, leaves the best round's replay alone.
    const std::string replayWhy =
        keepWonRound(won, why.empty() && newBest == won && newBest != before);
    if (!replayWhy.empty() && !writeFailureReported) {
        writeFailureReported = true;
        std::cerr << "Quindle Golf: cannot keep the round's replay: " << replayWhy << '\n';
    }
    strokes = 0;
    startRecording();
    const std::string line =
        "You win!\n" + strokesText(won) + " (par " + std::to_string(par) + "). Best: ";
    if (!why.empty()) {
        // The scorecard keeps showing the best that the next run will find;
        // the player learns here, where they look, that this one was lost.
        best = before;
        return line + std::to_string(newBest) + " (not saved: " + failureReason(why) + ")";
    }
    best = newBest;
    return line + bestText() + ".";
}

std::vector<std::string> scorecardLines() {
    return {"Stroke " + std::to_string(strokes), "Par " + std::to_string(par),
            "Best " + bestText()};
}
