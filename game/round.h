#pragma once

#include <string>
#include <vector>

#include "game/replay_file.h"

// A round of the hole, from the tee to the cup: the one place that starts a
// round and wins one.

// The run's first round, at setup: no strokes, the best round read from its
// file, nothing recorded; the set-up has put the ball on the start point.
void startFirstRound();

// A new round, after a win or when the player starts again: the win's line
// over the scene gone, no strokes, the best kept, a recording that holds only
// the remembered inputs (what the handlers still remember from before it),
// the ball dropped from the start point, and the window drawn again.
void startNewRound(const std::vector<RecordedInput>& remembered);

// What a won round shows: a line over the scene, then the win box's text.
struct RoundResult {
    std::string banner;  // "In the cup! 5 strokes (par 5) – a new best", or "– best 4"
    std::string box;     // "You win!\n5 strokes (par 5). Best: 4."
};

// The round was won: the best round is updated and kept in its file, the
// round is kept as a replay (a file that cannot be written is reported once
// a run on standard error, and play goes on), the result shows over the scene
// and the win sounds, as a new best when the scorecard now shows fewer strokes
// than before. The strokes stay on the scorecard until startNewRound.
// A new best that the file cannot take is told in the banner ("– best 5, not
// saved") and, with the reason, in the box ("Best: 5 (not saved: No space
// left on device)"); the scorecard keeps the best that the file holds, and
// the best round's replay stays as it was.
RoundResult finishRound();

// Back to how a fresh process has it: no write failure reported yet. The game
// never needs it; resetGameState calls it.
void resetRound();
