// The sounds that tools/make_sounds synthesises for the game: every sound the
// game plays has its file, each a short 16-bit mono WAV at 48 kHz, loud
// enough to hear and peaking below full scale.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/sounds.h"

namespace {

TEST(SoundFilesTest, EverySoundIsShortAndLoudAndNeverClips) {
    for (const std::string& name : soundNames()) {
        SCOPED_TRACE(name);
        const std::string file = std::string(QUINDLE_SOUND_DIRECTORY) + "/" + name + ".wav";
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes), nullptr) << SDL_GetError();
        EXPECT_EQ(spec.freq, 48000);
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        EXPECT_EQ(spec.channels, 1);

        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
        const std::size_t count = bytes / 2;
        int peak = 0;
        for (std::size_t i = 0; i < count; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        SDL_FreeWAV(buffer);

        const double seconds = static_cast<double>(count) / 48000;
        const bool phrase = name == "win" || name == "best";
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, phrase ? 1.5 : 0.5);
        // Full scale is 32767: 1 dB below it at most, and no quieter than
        // the ground's tap and the fall's whistle, 7 dB lower.
        EXPECT_LE(peak, 29200);
        EXPECT_GE(peak, 14000);
    }
}

}  // namespace
