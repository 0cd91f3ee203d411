#include "platform/sdl_sound_player.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <SDL.h>
#include <sys/stat.h>

#include "platform/data_file.h"
#include "platform/error_message.h"
#include "platform/regular_file.h"
#include "platform/shown_text.h"
#include "platform/wav_format.h"

namespace {

// The device's rate and buffer: 1024 frames at 48 kHz are 21.3 ms, so a
// sound starts within two frames of the one that asked for it. The device
// wakes once a buffer even while it rests, which a smaller buffer would make
// cost more. The samples are the files' own, 16-bit little-endian; SDL
// converts them if the hardware wants another format.
constexpr int sampleRate = 48000;
constexpr Uint16 bufferFrames = 1024;
constexpr Uint8 outputChannels = 2;
constexpr SDL_AudioFormat sampleFormat = AUDIO_S16LSB;
// No sound file of the game comes near it; a larger file is not one of them.
constexpr std::size_t largestSoundFile = 4 * 1024 * 1024;

void sayNoSound(const std::string& why) {
    reportError("no sound: " + shownText(why) + "; the game plays on silently");
}

void saySilent(const std::string& file, const std::string& why) {
    reportError("the sound " + shownText(file) + " " + shownText(why) + "; it stays silent");
}

// The whole file, read as every file of the game is (a named pipe does not
// block); nothing, with the reason in a sound's words, when it cannot serve.
std::optional<std::string> readSoundFile(const std::string& file, std::string& why) {
    std::optional<std::string> bytes = readRegularFile(file, largestSoundFile, why);
    if (!bytes) {
        struct stat status {};
        if (stat(file.c_str(), &status) != 0 && errno == ENOENT) {
            why = "is missing";
        } else if (S_ISDIR(status.st_mode)) {
            why = "is a folder";
        } else if (!S_ISREG(status.st_mode)) {
            why = "is not a regular file";
        } else {
            why = "cannot be read: " + why;
        }
    } else if (bytes->size() > largestSoundFile) {
        why = "is too large for a sound of the game";
        bytes.reset();
    }
    return bytes;
}

// The samples as the device plays them: a mono sound's every sample on both
// channels.
std::vector<std::uint8_t> toStereo(const Uint8* samples, Uint32 length, int channels) {
    if (channels == outputChannels) {
        return std::vector<std::uint8_t>(samples, samples + length);
    }
    std::vector<std::uint8_t> stereo;
    stereo.reserve(static_cast<std::size_t>(length) * 2);
    for (Uint32 i = 0; i + 1 < length; i += 2) {
        stereo.insert(stereo.end(), {samples[i], samples[i + 1], samples[i], samples[i + 1]});
    }
    return stereo;
}

}  // namespace

SdlSoundPlayer::SdlSoundPlayer(std::vector<std::string> names) : wanted(std::move(names)) {}

void SdlSoundPlayer::open() {
    if (device != 0 || !openDevice()) {
        return;
    }
    for (const std::string& name : wanted) {
        load(name);
    }
}

bool SdlSoundPlayer::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        sayNoSound(std::string("cannot start SDL audio: ") + SDL_GetError());
        return false;
    }
    std::string why;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        // SDL's dummy driver plays into nothing.
        why = "SDL's audio driver is \"dummy\"";
    } else {
        SDL_AudioSpec spec{};
        spec.freq = sampleRate;
        spec.format = sampleFormat;
        spec.channels = outputChannels;
        spec.samples = bufferFrames;
        spec.callback = mix;
        spec.userdata = this;
        // Opened paused: it rests until the first sound.
        device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
        if (device == 0) {
            why = std::string("cannot open the audio device: ") + SDL_GetError();
        }
    }
    if (!why.empty()) {
        sayNoSound(why);
        // A driver left running without a device keeps a thread of its own
        // awake (ALSA's looks for new devices ten times a second).
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void SdlSoundPlayer::load(const std::string& name) {
    const std::string file = findDataFile("sounds/" + name + ".wav");
    std::string why;
    const std::optional<std::string> read = readSoundFile(file, why);
    if (!read || read->empty()) {
        saySilent(file, read ? "is empty" : why);
        return;
    }
    const std::string& bytes = *read;
    // SDL reads only what the game's own sounds are: its decoders and its
    // conversions never see anything else.
    WavLayout layout;
    why = checkWav(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), layout);
    if (!why.empty()) {
        saySilent(file, why);
        return;
    }
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr ||
        SDL_LoadWAV_RW(source, 1, &spec, &samples, &length) == nullptr) {
        saySilent(file, std::string("cannot serve: ") + SDL_GetError());
        return;
    }
    if (spec.freq == sampleRate && spec.format == sampleFormat && spec.channels == layout.channels) {
        sounds[name] = toStereo(samples, length, spec.channels);
    } else {
        saySilent(file, "was read by SDL as another format than its header says");
    }
    SDL_FreeWAV(samples);
}

SdlSoundPlayer::~SdlSoundPlayer() {
    closeDevice();
}

void SdlSoundPlayer::closeDevice() {
    if (device == 0) {
        return;
    }
    // Waits for the audio thread to end; no callback runs after it.
    SDL_CloseAudioDevice(device);
    device = 0;
    voices.fill(Voice{});
    // As after a device that failed to open: no driver thread stays awake.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundPlayer::holdsDevice() const {
    return device != 0;
}

void SdlSoundPlayer::rest() {
    if (device == 0) {
        return;
    }
    SDL_LockAudioDevice(device);
    const bool playing = std::any_of(voices.begin(), voices.end(),
                                     [](const Voice& voice) { return voice.samples != nullptr; });
    SDL_UnlockAudioDevice(device);
    if (!playing) {
        closeDevice();
        resting = true;
    }
}

void SdlSoundPlayer::wake() {
    if (resting) {
        // A device that does not open again is said once, and not tried again.
        resting = false;
        openDevice();
    }
}

void SdlSoundPlayer::play(const std::string& name, double volume) {
    wake();
    const auto sound = sounds.find(name);
    if (device == 0 || sound == sounds.end() || !(volume > 0.0)) {
        return;
    }
    const int level = static_cast<int>(std::lround(std::min(volume, 1.0) * SDL_MIX_MAXVOLUME));
    // Started and the device woken as one, before the audio thread mixes
    // again: an ending sound cannot pause the device between them.
    SDL_LockAudioDevice(device);
    const auto free = std::find_if(voices.begin(), voices.end(),
                                   [](const Voice& voice) { return voice.samples == nullptr; });
    if (free != voices.end()) {
        *free = Voice{&sound->second, 0, level};
        SDL_PauseAudioDevice(device, 0);
    }
    SDL_UnlockAudioDevice(device);
}

void SdlSoundPlayer::stopAll() {
    if (device == 0) {
        return;
    }
    SDL_LockAudioDevice(device);
    voices.fill(Voice{});
    SDL_PauseAudioDevice(device, 1);
    SDL_UnlockAudioDevice(device);
}

void SdlSoundPlayer::mix(void* player, Uint8* buffer, int length) {
    SdlSoundPlayer& self = *static_cast<SdlSoundPlayer*>(player);
    // Silence, for signed samples, is zero.
    std::memset(buffer, 0, static_cast<std::size_t>(length));
    bool playing = false;
    for (Voice& voice : self.voices) {
        if (voice.samples == nullptr) {
            continue;
        }
        const std::size_t now = std::min(voice.samples->size() - voice.played,
                                         static_cast<std::size_t>(length));
        SDL_MixAudioFormat(buffer, voice.samples->data() + voice.played, sampleFormat,
                           static_cast<Uint32>(now), voice.level);
        voice.played += now;
        if (voice.played == voice.samples->size()) {
            voice = Voice{};
        } else {
            playing = true;
        }
    }
    if (!playing) {
        // SDL's locks may be taken again by the thread that holds them.
        SDL_PauseAudioDevice(self.device, 1);
    }
}
