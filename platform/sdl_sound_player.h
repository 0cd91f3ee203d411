#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/sound_player.h"

// Sounds through SDL's own audio, on the default audio device: the game's
// WAV files, each checked before SDL reads it, mixed in the device's
// callback. The device is paused whenever nothing plays, so that a quiet
// game costs no mixing, and closed when the game rests, so that a still one
// costs nothing at all.
class SdlSoundPlayer : public SoundPlayer {
public:
    // The sounds it will play, by name; nothing is opened yet.
    explicit SdlSoundPlayer(std::vector<std::string> names);
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    // Opens the audio device and loads sounds/NAME.wav for each name, found
    // among the game's data files. Without a device (no sound server, SDL's
    // dummy driver, a device that fails to open) it says so once on standard
    // error and plays nothing; a sound whose file is missing or is not a
    // sound of the game is named once and stays silent.
    void open() override;

    void play(const std::string& name, double volume) override;
    void stopAll() override;
    bool holdsDevice() const override;
    void rest() override;
    void wake() override;

private:
    // One sound on its way through the device. The voices are read and
    // written only with the device locked: by the game's thread when it
    // starts or stops a sound, by the audio thread as it mixes them.
    struct Voice {
        const std::vector<std::uint8_t>* samples = nullptr;  // null: the voice is free
        std::size_t played = 0;                              // bytes mixed so far
        int level = 0;                                       // SDL's volume, 0 to 128
    };

    bool openDevice();
    void closeDevice();
    void load(const std::string& name);
    // SDL's audio callback: the next buffer, the voices mixed into silence;
    // the device paused once the last voice has ended.
    static void mix(void* player, std::uint8_t* buffer, int length);

    std::vector<std::string> wanted;  // the names given

    std::uint32_t device = 0;  // SDL's device, 0 while none is open
    bool resting = false;      // closed by rest, to be opened again
    // Each sound as the device plays it: 16-bit stereo frames at 48 kHz.
    std::map<std::string, std::vector<std::uint8_t>> sounds;
    // Sounds that may overlap: a bounce or two, the cup, the phrase.
    std::array<Voice, 8> voices;
};
