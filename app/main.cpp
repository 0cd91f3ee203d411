#include <iostream>

#include "app/command_line.h"
#include "app/process_state.h"
#include "app/shell.h"
#include "course/game_setup.h"
#include "game/frame_sequence.h"
#include "game/overlay.h"
#include "game/player_input.h"
#include "game/replay.h"
#include "platform/sdl_platform.h"
#include "platform/ttf_text_renderer.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerCommandLine(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    SdlPlatform platform;
    TtfTextRenderer text(TtfTextRenderer::findFont("sans-serif"));
    useTextRenderer(&text);
    const auto escape = [] { return onEscape(::platform().counter()); };
    return runShell(platform, GameHooks{setupGame, runFrame, receiveKey, receiveMouse, gameIsStill,
                                        redrawWindow, watchingReplay, escape});
}
