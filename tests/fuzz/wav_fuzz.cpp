// libFuzzer target for the check of a sound file's format: the input is the
// whole file. A file the check passes is then read by SDL's WAV loader, as
// the game reads it. Besides the sanitizers' checks it stops on a broken
// promise: a passed file whose samples lie outside it or are not whole
// frames, or that SDL reads as another format, or as more samples than the
// data chunk holds.

#include <cstddef>
#include <cstdint>

#include <SDL.h>

#include "platform/wav_format.h"
#include "tests/fuzz/promise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WavLayout layout;
    if (!checkWav(data, size, layout).empty()) {
        return 0;
    }
    require(layout.channels == 1 || layout.channels == 2);
    require(layout.dataOffset <= size && layout.dataSize <= size - layout.dataOffset);
    require(layout.dataSize % (static_cast<std::size_t>(layout.channels) * 2) == 0);

    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (SDL_LoadWAV_RW(source, 1, &spec, &samples, &length) != nullptr) {
        require(spec.freq == 48000 && spec.format == AUDIO_S16LSB &&
                spec.channels == layout.channels);
        require(length <= layout.dataSize);
        SDL_FreeWAV(samples);
    }
    return 0;
}
