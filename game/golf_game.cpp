#include "game/golf_game.h"

#include "game/frame_sequence.h"
#include "game/game_setup.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/replay.h"
#include "game/sounds.h"

int GolfGame::setup(Scene& scene) {
    return setupGame(scene);
}

bool GolfGame::frame(Scene& scene) {
    return runFrame(scene);
}

void GolfGame::key(Message message, std::uint64_t virtualKey) {
    receiveKey(message, virtualKey);
}

void GolfGame::mouse(Message message, int x, int y) {
    receiveMouse(message, x, y);
}

Stillness GolfGame::still(Scene& scene) {
    Stillness stillness = gameIsStill(scene);
    stillness.mayRest = soundHoldsDevice();
    return stillness;
}

void GolfGame::rest() {
    restSound();
}

void GolfGame::repaint() {
    redrawWindow();
}

bool GolfGame::takesEventsWhileMoving() {
    return watchingReplay();
}

bool GolfGame::escape() {
    if (watchingReplay()) {
        stopReplay();
        return false;
    }
    return onEscape(platform().counter());
}
