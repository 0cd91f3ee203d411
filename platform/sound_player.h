#pragma once

#include <string>

// Plays the game's short sounds, so that the game needs no audio library of
// its own. A sound is named by its file, "strike" for sounds/strike.wav among
// the game's data files.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Opens the audio device; called once, after the game's first frame is
    // on screen, so that a game that cannot start says nothing of its sound
    // and the first picture waits for no audio driver.
    virtual void open() = 0;

    // Starts the named sound at the volume, 0 (silent) to 1 (as recorded),
    // over whatever else plays. Without a device, or without the sound's
    // file, nothing plays. A device closed by rest opens again first.
    virtual void play(const std::string& name, double volume) = 0;

    // Stops every sound that plays.
    virtual void stopAll() = 0;

    // Whether an audio device is open that rest would close.
    virtual bool holdsDevice() const = 0;
    // Closes the audio device if nothing plays on it, so that a still game
    // costs nothing: a device's thread wakes once a buffer even while it is
    // paused. Closing waits for that thread to end (tens of milliseconds).
    virtual void rest() = 0;
    // Opens the device that rest closed, ahead of a sound that may come; a
    // device that fails to open again is said once on standard error, and
    // the game stays silent.
    virtual void wake() = 0;
};
