#include <iostream>

#include "app/command_line.h"
#include "app/shell.h"
#include "course/game_setup.h"
#include "game/frame_sequence.h"
#include "game/player_input.h"
#include "platform/sdl_platform.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerCommandLine(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    SdlPlatform platform;
    return runShell(platform,
                    GameHooks{setupGame, runFrame, onKey, onMouse, gameIsStill, redrawWindow});
}
