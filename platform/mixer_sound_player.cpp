#include "platform/mixer_sound_player.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data_file.h"
#include "platform/shown_text.h"

namespace {

// The device's rate and buffer: 1024 frames at 48 kHz are 21.3 ms, so a
// sound starts within two frames of the one that asked for it. The device
// wakes once a buffer even while it rests, which a smaller buffer would make
// cost more.
constexpr int sampleRate = 48000;
constexpr int bufferFrames = 1024;
constexpr int outputChannels = 2;
// Sounds that may overlap: a bounce or two, the cup, the phrase.
constexpr int mixingChannels = 8;
// No sound file of the game comes near it; a larger file is not one of them.
constexpr off_t largestSoundFile = 4 * 1024 * 1024;

// The mixer's device, and how many sounds play on it. Both are read and
// written only with the device locked: by the game's thread when it starts a
// sound, and by the audio thread when one ends.
SDL_AudioDeviceID mixerDevice = 0;
int soundsPlaying = 0;

// Called by the mixer, with the device locked, when a sound ends or is stopped.
void soundEnded(int) {
    if (soundsPlaying > 0) {
        --soundsPlaying;
    }
    if (soundsPlaying == 0) {
        SDL_PauseAudioDevice(mixerDevice, 1);
    }
}

// SDL_mixer 2.6 does not say which device it opened (Mix_PauseAudio comes in
// 2.8). The game opens no other, so it is the one device SDL reports as
// open.
SDL_AudioDeviceID mixersDevice() {
    for (SDL_AudioDeviceID id = 1; id <= 32; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
            return id;
        }
    }
    return 0;
}

void sayNoSound(const std::string& why) {
    std::cerr << "Quindle Golf: no sound: " << shownText(why) << "; the game plays on silently\n";
}

void saySilent(const std::string& file, const std::string& why) {
    std::cerr << "Quindle Golf: the sound " << shownText(file) << " " << shownText(why)
              << "; it stays silent\n";
}

// The whole file, read without blocking on a named pipe; empty with the
// reason when it cannot serve.
std::vector<unsigned char> readSoundFile(const std::string& file, std::string& why) {
    std::vector<unsigned char> bytes;
    const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        why = errno == ENOENT ? "is missing" : std::string("cannot be read: ") + std::strerror(errno);
        return bytes;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode) ? "is a folder" : "is not a regular file";
    } else if (status.st_size > largestSoundFile) {
        why = "is too large for a sound of the game";
    } else {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t count = read(descriptor, bytes.data() + got, bytes.size() - got);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                why = count < 0 ? std::string("cannot be read: ") + std::strerror(errno)
                                : "ended while it was read";
                bytes.clear();
                break;
            }
            got += static_cast<std::size_t>(count);
        }
    }
    close(descriptor);
    return bytes;
}

}  // namespace

MixerSoundPlayer::MixerSoundPlayer(std::vector<std::string> names) : wanted(std::move(names)) {}

void MixerSoundPlayer::open() {
    if (opened || !openDevice()) {
        return;
    }
    for (const std::string& name : wanted) {
        load(name);
    }
}

bool MixerSoundPlayer::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        sayNoSound(std::string("cannot start SDL audio: ") + SDL_GetError());
        return false;
    }
    std::string why;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        // SDL's dummy driver plays into nothing.
        why = "SDL's audio driver is \"dummy\"";
    } else if (Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, outputChannels, bufferFrames,
                                   nullptr, 0) != 0) {
        why = std::string("cannot open the audio device: ") + Mix_GetError();
    }
    if (!why.empty()) {
        sayNoSound(why);
        // A driver left running without a device keeps a thread of its own
        // awake (ALSA's looks for new devices ten times a second).
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    opened = true;
    mixerDevice = mixersDevice();
    soundsPlaying = 0;
    Mix_AllocateChannels(mixingChannels);
    Mix_ChannelFinished(soundEnded);
    // The mixer starts its device playing; it rests until the first sound.
    SDL_PauseAudioDevice(mixerDevice, 1);
    return true;
}

void MixerSoundPlayer::load(const std::string& name) {
    const std::string file = findDataFile("sounds/" + name + ".wav");
    std::string why;
    std::vector<unsigned char> bytes = readSoundFile(file, why);
    if (bytes.empty()) {
        saySilent(file, why.empty() ? "is empty" : why);
        return;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (chunk == nullptr) {
        saySilent(file, std::string("cannot serve: ") + Mix_GetError());
        return;
    }
    sounds[name] = chunk;
}

MixerSoundPlayer::~MixerSoundPlayer() {
    if (opened) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        for (const auto& [name, chunk] : sounds) {
            Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        mixerDevice = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool MixerSoundPlayer::hasDevice() const {
    return opened;
}

void MixerSoundPlayer::play(const std::string& name, double volume) {
    const auto sound = sounds.find(name);
    if (sound == sounds.end() || !(volume > 0.0)) {
        return;
    }
    const int level = static_cast<int>(std::lround(std::min(volume, 1.0) * MIX_MAX_VOLUME));
    // Started, turned to its volume and the device woken as one, before the
    // audio thread mixes again: an ending sound cannot pause the device
    // between them, nor the new one sound for a moment at another volume.
    SDL_LockAudioDevice(mixerDevice);
    const int channel = Mix_PlayChannel(-1, sound->second, 0);
    if (channel >= 0) {
        Mix_Volume(channel, level);
        ++soundsPlaying;
        SDL_PauseAudioDevice(mixerDevice, 0);
    }
    SDL_UnlockAudioDevice(mixerDevice);
}

void MixerSoundPlayer::stopAll() {
    if (opened) {
        Mix_HaltChannel(-1);
    }
}
