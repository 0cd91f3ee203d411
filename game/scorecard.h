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
// The round's strokes put back: a replay watched in the middle of a round
// gives the round back as it was.
void resumeRound(int strokes);
// The fewest strokes of any won round that the file keeps; 0 when there is none.
int bestRound();

// The round was won: the best round is updated and kept in its file, the
// round is kept as a replay, the next round starts from 0 with a new
// recording, and the win box's text is returned. A new best that the file
// cannot take is told in the box ("Best: 5 (not saved: No space left on
// device)"), the scorecard keeps the best that the file holds, and neither
// replaces the best round's replay; a file that cannot be written is
// reported once a run on standard error, and play goes on.
std::string finishRound();

// "Stroke N", "Par 5" and "Best M" (or "Best –").
std::vector<std::string> scorecardLines();
