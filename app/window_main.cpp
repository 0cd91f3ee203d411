#include <iostream>

#include "app/command_line.h"
#include "app/shell.h"
#include "game/golf_game.h"
#include "game/overlay.h"
#include "game/process_state.h"
#include "game/sounds.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_sound_player.h"
#include "platform/ttf_text_renderer.h"

// The window program: the game in its window, with its text and its sounds,
// started by the quindle-golf command (app/main.cpp) once nothing on the
// command line is to be answered without a window. It reads the same
// command line, so it can also be started by itself.
int main(int argc, char** argv) {
    if (const std::optional<int> status = answerCommandLine(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    // The platform first: it sets the environment before the font's thread
    // starts.
    SdlPlatform platform;
    TtfTextRenderer text("sans-serif", TtfTextRenderer::inBackground);
    useTextRenderer(&text);
    SdlSoundPlayer sound(soundNames());
    useSoundPlayer(&sound);
    GolfGame game;
    return runShell(platform, game);
}
