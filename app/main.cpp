#include <iostream>

#include "app/command_line.h"
#include "app/shell.h"
#include "course/game_setup.h"
#include "game/frame_sequence.h"
#include "game/overlay.h"
#include "game/player_input.h"
#include "game/sounds.h"
#include "platform/mixer_sound_player.h"
#include "platform/sdl_platform.h"
#include "platform/ttf_text_renderer.h"

int main(int argc, char** argv) {
    StartOptions options;
    if (const std::optional<int> status =
            answerCommandLine(argc, argv, std::cout, std::cerr, options)) {
        return *status;
    }
    SdlPlatform platform;
    TtfTextRenderer text(TtfTextRenderer::findFont("sans-serif"));
    useTextRenderer(&text);
    MixerSoundPlayer sound(soundNames());
    useSoundPlayer(&sound);
    startSound(options.muted);
    // The sound opens once the window is there.
    const auto setup = [&sound](Scene& scene) {
        sound.open();
        return setupGame(scene);
    };
    return runShell(platform,
                    GameHooks{setup, runFrame, onKey, onMouse, gameIsStill, redrawWindow});
}
