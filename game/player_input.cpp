#include "game/player_input.h"

void onKey(Message, std::uint64_t) {}

void onMouse(Message, int, int) {}
