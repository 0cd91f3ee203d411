#pragma once

#include <cstdint>

#include "platform/event.h"

// Arrow keys act on release: left and right orbit the view and turn the club,
// up and down zoom.
void onKey(Message message, std::uint64_t virtualKey);

// A left press followed by a move swings the club one step, or strikes the
// ball when the club is at the bottom of its swing.
void onMouse(Message message, int x, int y);

// Back to the start state: no key down and no drag armed. The game never
// needs it; resetGameState calls it, so that each test starts as a fresh
// process does.
void resetPlayerInput();
