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

// A new round, after a win or when the player starts again: no strokes, the
// best kept, a new recording.
void startNewRound();

int strokesThisRound();
// The round's strokes put back: a replay watched in the middle of a round
// gives the round back as it was.
void resumeRound(int strokes);
// The fewest strokes of any won round that the file keeps; 0 when there is none.
int bestRound();

// What a won round shows: a line over the scene, then the win box's text.
struct RoundResult {
    std::string banner;  // "In the cup! 5 strokes (par 5) – a new best", or "– best 4"
    std::string box;     // "You win!\n5 strokes (par 5). Best: 4."
};

// The round was won: the best round is updated and kept in its file, the
// round is kept as a replay (a file that cannot be written is reported once
// on standard error, and play goes on). The strokes stay on the scorecard until startNewRound.
// A new best that the file cannot take is told in the banner ("– best 5, not
// saved") and, with the reason, in the box ("Best: 5 (not saved: No space
// left on device)"); the scorecard keeps the
// best that the file holds, and the best round's replay stays as it was.
RoundResult finishRound();

// "Stroke N", "Par 5 – NAME" (the hole's) and "Best M" (or "Best –").
std::vector<std::string> scorecardLines();
