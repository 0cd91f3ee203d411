#include "game/scorecard.h"

#include "game/best_round.h"
#include "game/process_state.h"

namespace {

// The scorecard, put back at once.
struct Card {
    int strokes = 0;
    int best = 0;
    // Where the best round is kept, from the start of the run.
    std::string bestFile;
};

Card card;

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
    const std::string file = bestRoundFile();
    card = Card{0, readBestRound(file), file};
}

void resetScorecard() {
    card = Card{};
}

void countStroke() {
    ++card.strokes;
}

void clearStrokes() {
    card.strokes = 0;
}

int strokesThisRound() {
    return card.strokes;
}

void resumeRound(int strokesSoFar) {
    card.strokes = strokesSoFar;
}

int bestRound() {
    return card.best;
}

BestKept keepBestRound() {
    const int won = card.strokes;
    // Another run of the game may have kept a better round meanwhile.
    const int kept = readBestRound(card.bestFile);
    BestKept result;
    result.before = fewer(card.best, kept);
    result.better = fewer(result.before, won <= mostBestStrokes ? won : 0);
    if (result.better != kept && result.better != 0) {
        result.why = writeBestRound(card.bestFile, result.better);
    }
    // The scorecard keeps showing the best that the next run will find.
    card.best = result.why.empty() ? result.better : result.before;
    return result;
}

std::vector<std::string> scorecardLines() {
    return {"Stroke " + std::to_string(card.strokes),
            "Par " + std::to_string(playedCourse().par) + " \u2013 " + playedCourse().name,
            "Best " + bestText(card.best)};
}
