#pragma once

#include <string>
#include <vector>

// The strokes of the round being played and the best round, kept between
// runs in bestRoundFile(); the par is the played course's.

// A run's start: no strokes yet, and the best round read from its file.
void startScorecard();
// Back to how a fresh process has it, before any start: no strokes, no best
// round and no file. The game never needs it; tests call it between games.
void resetScorecard();

// The ball was struck. The hazard and the fall-off add nothing.
void countStroke();

// A new round (game/round.h): no strokes, the best kept.
void clearStrokes();

int strokesThisRound();
// The round's strokes put back: a replay watched in the middle of a round
// gives the round back as it was.
void resumeRound(int strokes);
// The fewest strokes of any won round that the file keeps; 0 when there is none.
int bestRound();

// What keeping a won round as the best did.
struct BestKept {
    int before = 0;  // the best before it, of the scorecard's and the file's; 0 for none
    int better = 0;  // the best with it
    std::string why;  // why the file could not take a new best; empty when it did or need not
};

// The round was won in its strokes: the best round is updated and written to
// its file when it changed there (another run may have kept a better one
// meanwhile). The scorecard keeps the best that the file holds: a new best
// that the file cannot take is not shown as the best. The strokes stay on the
// scorecard until clearStrokes.
BestKept keepBestRound();

// The best round's number, or a dash for 0, no round.
std::string bestText(int fewest);

// "Stroke N", "Par 5 – NAME" (the hole's) and "Best M" (or "Best –").
std::vector<std::string> scorecardLines();
