#pragma once

#include <string>
#include <vector>

// The strokes of the round being played and the best round, kept between
// runs in bestRoundFile().

// Strokes the hole is meant to take.
constexpr int par = 5;

// A run's start: no strokes yet, and the best round read from its file.
void startScorecard();

// The ball was struck. The hazard and the fall-off add nothing.
void countStroke();

int strokesThisRound();
// The fewest strokes of any won round that the file keeps; 0 when there is none.
int bestRound();

// The round was won: the best round is updated and kept in its file, the
// next round starts from 0, and the win box's text is returned. A new best
// that the file cannot take is told in the box ("Best: 5 (not saved: No space
// left on device)") and once a run on standard error, the scorecard keeps the
// best that the file holds, and play goes on.
std::string finishRound();

// "Stroke N", "Par 5" and "Best M" (or "Best –").
std::vector<std::string> scorecardLines();
