#pragma once

#include <string>
#include <vector>

#include "game/frame_rules.h"
#include "math/vector3.h"

class SoundPlayer;

// What the game plays, and when: worked out from what the ball did in a
// frame, never by the physics itself.

// The game's sounds, each in a file of its own.
enum class Sound { strike, wallKnock, groundTap, splash, fallOff, cup, win, newBest };

// The sound's name, as the player finds its file: "strike", "wall",
// "ground", "splash", "fall", "cup", "win", "best".
std::string soundName(Sound sound);
// Every sound's name, for the player to load.
std::vector<std::string> soundNames();

// Where the sounds go: set once before the run. Null plays nothing.
void useSoundPlayer(SoundPlayer* player);

// Whether the game is silent. A mute stops whatever plays.
bool soundMuted();
// --mute: this run starts silent, whatever the settings file keeps.
void muteThisRun();
// At the game's setup: silent when this run was muted, or when the sound was
// off as the player last left it, which the settings file keeps.
void startSound();
// After a frame presented: the player's device opened, once, after the first
// frame, so that the window's first picture does not wait for the audio
// driver (SDL may try a sound server and then ALSA, a tenth of a second or
// more where no device answers). Nothing sounds before a strike.
void openSoundOnce();
// M: the sound off or on, and kept so in the settings file for the next run
// (a file that cannot be written is reported once on standard error, and
// play goes on).
void toggleSoundMuted();

// The player's audio device, closed while the game is still and opened again
// ahead of what can lead to a sound. Whether it is open:
bool soundHoldsDevice();
// The game has been still a while: the device closes, if nothing plays.
void restSound();
// A swing step, or anything else that can lead to a sound: the device opens
// again if it rested, unless the game is silent.
void wakeSound();

// The bounce the ball made within one frame that stepped it, found from its
// velocity before the frame and after it and the acceleration that the step
// integrated: what the step did beyond gravity and drag is the contacts'
// work, which turns the velocity's normal component back and damps it.
struct Bounce {
    double speed = 0;     // the velocity's normal component at the impact, world units per second; 0 for none
    bool ground = false;  // off a piece that faces up (the ground, a slope) rather than a wall
};
Bounce bounceOf(Vector3 before, Vector3 after, Vector3 acceleration);

// The rules, each called by the moment it is named for.

// The ball was struck at the speed (world units per second): the strike's
// knock, louder the faster; bounces sound from now until the ball rests.
void soundStrike(double speed);
// A frame stepped the ball: at most one bounce sound, by the impact's size,
// none under the least that sounds (a rolling ball stays quiet). The ball
// put on the tee at start and after a win drops there without a sound.
void soundFrame(Vector3 before, Vector3 after, Vector3 acceleration);
// A frame found the ball at rest after it moved.
void soundRest();
// The ball was sent back: a splash for the water, a fall for the fall off
// the course.
void soundSendBack(SendBack rule);
// The ball rests on the cup: the rattle and drop, and the phrase, brighter
// for a new best round.
void soundWin(bool newBest);

// Back to a fresh process's state: no player, not muted, no ball in play.
void resetSounds();
