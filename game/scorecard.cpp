#include "game/scorecard.h"

#include "game/best_round.h"

namespace {

int strokes = 0;
int best = 0;
// Where the best round is kept, from the start of the run.
std::string bestFile;

// The fewer of two rounds, where 0 is no round.
int fewer(int a, int b) {
    if (a == 0 || (b != 0 && b < a)) {
        return b;
    }
    return a;
}

}  // namespace

std::string bestText(int fewest) {
    return fewest != 0 ? std::to_string(fewest) : "\u2013";
}

void startScorecard() {
    strokes = 0;
    bestFile = bestRoundFile();
    best = readBestRound(bestFile);
}

void resetScorecard() {
    strokes = 0;
    best = 0;
    bestFile.clear();
}

void countStroke() {
    ++strokes;
}

void clearStrokes() {
    strokes = 0;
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

BestKept keepBestRound() {
    const int won = strokes;
    // Another run of the game may have kept a better round meanwhile.
    const int kept = readBestRound(bestFile);
    BestKept result;
    result.before = fewer(best, kept);
    result.better = fewer(result.before, won <= mostBestStrokes ? won : 0);
    if (result.better != kept && result.better != 0) {
        result.why = writeBestRound(bestFile, result.better);
    }
    // The scorecard keeps showing the best that the next run will find.
    best = result.why.empty() ? result.better : result.before;
    return result;
}

std::vector<std::string> scorecardLines() {
    return {"Stroke " + std::to_string(strokes), "Par " + std::to_string(par),
            "Best " + bestText(best)};
}
