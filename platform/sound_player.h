#pragma once

#include <string>

// Plays the game's short sounds, so that the game needs no audio library of
// its own. A sound is named by its file, "strike" for sounds/strike.wav among
// the game's data files.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Opens the audio device; called once, when the game has its window, so
    // that a game that cannot start says nothing of its sound.
    virtual void open() = 0;

    // Starts the named sound at the volume, 0 (silent) to 1 (as recorded),
    // over whatever else plays. Without a device, or without the sound's
    // file, nothing plays.
    virtual void play(const std::string& name, double volume) = 0;

    // Stops every sound that plays.
    virtual void stopAll() = 0;
};
