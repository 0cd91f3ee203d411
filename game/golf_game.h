#pragma once

#include "game/game.h"

// The mini-golf game behind the shell's interface: the course's setup, the
// frame sequence, and the one router of the player's input (key, mouse,
// escape), which hands it on by the game's mode: to a watched replay, or,
// recorded, to the round's handlers. Its state is the process's
// (game/process_state.h); a test may derive from it to watch what it is given.
class GolfGame : public Game {
public:
    int setup(Scene& scene) override;
    bool frame(Scene& scene) override;
    void key(Message message, std::uint64_t virtualKey) override;
    void mouse(Message message, int x, int y) override;
    Stillness still(Scene& scene) override;
    void rest() override;
    void repaint() override;
    // While a replay is watched, which any key stops.
    bool takesEventsWhileMoving() override;
    // Escape quits at once before the first stroke, and otherwise when
    // pressed again within a moment; while a replay is watched, it stops it.
    bool escape() override;
};
