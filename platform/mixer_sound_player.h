#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sound_player.h"

struct Mix_Chunk;

// Sounds through SDL2_mixer, on the default audio device. The device is
// paused whenever nothing plays, so that a quiet game costs no mixing.
class MixerSoundPlayer : public SoundPlayer {
public:
    // The sounds it will play, by name; nothing is opened yet.
    explicit MixerSoundPlayer(std::vector<std::string> names);
    ~MixerSoundPlayer() override;
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    // Opens the audio device and loads sounds/NAME.wav for each name, found
    // among the game's data files. Without a device (no sound server, SDL's
    // dummy driver, a device that fails to open) it says so once on standard
    // error and plays nothing; a sound whose file is missing or cannot serve
    // is named once and stays silent.
    void open() override;

    // Whether the audio device is open.
    bool hasDevice() const;

    void play(const std::string& name, double volume) override;
    void stopAll() override;

private:
    bool openDevice();
    void load(const std::string& name);

    std::vector<std::string> wanted;  // the names given

    bool opened = false;  // the mixer has its device, and SDL's audio is up for it
    std::map<std::string, Mix_Chunk*> sounds;
};
