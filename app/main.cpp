#include "app/shell.h"
#include "course/game_setup.h"
#include "game/frame_sequence.h"
#include "game/player_input.h"
#include "platform/sdl_platform.h"

int main() {
    SdlPlatform platform;
    return runShell(platform,
                    GameHooks{setupGame, runFrame, onKey, onMouse, gameIsStill, redrawWindow});
}
