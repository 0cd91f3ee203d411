// The sounds that tools/make_sounds synthesises for the game: every sound the
// game plays has its file, each a short 16-bit mono WAV at 48 kHz that starts
// and ends at rest and never clips; and, played at the volumes the game asks
// for, a mix that sits together: the strike the loudest, the cup and the win
// no louder, the bounces under it, the water a low rush and no hiss.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/sounds.h"
#include "platform/sound_player.h"

namespace {

using Samples = std::vector<double>;  // shares of full scale

Samples load(const std::string& name) {
    const std::string file = std::string(QUINDLE_SOUND_DIRECTORY) + "/" + name + ".wav";
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes) == nullptr) {
        ADD_FAILURE() << file << ": " << SDL_GetError();
        return {};
    }
    EXPECT_EQ(spec.freq, 48000);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
    Samples out(samples, samples + bytes / 2);
    for (double& sample : out) {
        sample /= 32768;
    }
    SDL_FreeWAV(buffer);
    return out;
}

// The RMS level of the loudest 50 ms, dB of full scale: how loud it sounds.
double loudness(const Samples& samples) {
    const std::size_t window = 2400;
    double sum = 0;
    double highest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += samples[i] * samples[i];
        if (i >= window) {
            sum -= samples[i - window] * samples[i - window];
        }
        highest = std::max(highest, sum);
    }
    return 10 * std::log10(highest / static_cast<double>(window));
}

// The sounds the game starts in one moment, by name and volume.
class RecordingPlayer : public SoundPlayer {
public:
    void open() override {}
    void play(const std::string& name, double volume) override { played[name] = volume; }
    void stopAll() override {}
    bool holdsDevice() const override { return false; }
    void rest() override {}
    void wake() override {}

    std::map<std::string, double> played;
};

// What the player hears when the game plays what the rule asks for, at once.
Samples heard(const std::function<void()>& rule) {
    RecordingPlayer player;
    resetSounds();
    useSoundPlayer(&player);
    rule();
    resetSounds();
    Samples mix;
    for (const auto& [name, volume] : player.played) {
        const Samples sound = load(name);
        mix.resize(std::max(mix.size(), sound.size()));
        for (std::size_t i = 0; i < sound.size(); ++i) {
            mix[i] += volume * sound[i];
        }
    }
    return mix;
}

TEST(SoundFilesTest, EverySoundIsShortStartsAndEndsAtRestAndNeverClips) {
    for (const std::string& name : soundNames()) {
        SCOPED_TRACE(name);
        const Samples samples = load(name);
        ASSERT_FALSE(samples.empty());
        const double seconds = static_cast<double>(samples.size()) / 48000;
        const bool phrase = name == "win" || name == "best";
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, phrase ? 1.5 : 0.8);
        double peak = 0;
        for (double sample : samples) {
            peak = std::max(peak, std::fabs(sample));
        }
        // 1 dB below full scale at most, and loud enough to hear.
        EXPECT_LE(peak, 0.891);
        EXPECT_GE(loudness(samples), -24.0);
        // A jump from or to silence is a click.
        EXPECT_LT(std::fabs(samples.front()), 0.001);
        EXPECT_LT(std::fabs(samples.back()), 0.001);
    }
}

TEST(SoundFilesTest, PlayedAsTheGamePlaysThemTheSoundsSitTogether) {
    const Samples strike = heard([] { soundStrike(100.0); });
    const double strikeLevel = loudness(strike);
    struct Case {
        const char* name;
        Samples heard;
        double underStrike;  // dB at least
    };
    const Case cases[] = {
        {"the cup and the win", heard([] { soundWin(false); }), 0.0},
        {"the cup and a new best", heard([] { soundWin(true); }), 0.0},
        {"the splash", heard([] { soundSendBack(SendBack::hazard); }), 0.0},
        {"the fall", heard([] { soundSendBack(SendBack::offCourse); }), 0.0},
        {"the hardest wall knock", load("wall"), 3.0},
        {"the hardest ground tap", load("ground"), 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.heard.empty());
        EXPECT_LE(loudness(c.heard), strikeLevel - c.underStrike);
        double peak = 0;
        for (double sample : c.heard) {
            peak = std::max(peak, std::fabs(sample));
        }
        EXPECT_LT(peak, 1.0) << "the sounds played together clip";
    }
}

TEST(SoundFilesTest, TheWaterIsALowRushNotAHiss) {
    // The RMS frequency, from the energy of the samples' differences against
    // their own: broadband noise gives several kilohertz.
    const Samples splash = load("splash");
    double energy = 0;
    double change = 0;
    for (std::size_t i = 1; i < splash.size(); ++i) {
        energy += splash[i] * splash[i];
        change += (splash[i] - splash[i - 1]) * (splash[i] - splash[i - 1]);
    }
    const double hertz = std::sqrt(change / energy) * 48000 / (2 * std::acos(-1.0));
    EXPECT_LT(hertz, 1000.0);
}

}  // namespace
