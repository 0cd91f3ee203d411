#include "game/sounds.h"

#include <algorithm>
#include <cmath>

#include "game/settings.h"
#include "physics/ball_mover.h"
#include "platform/sound_player.h"

namespace {

// A contact keeps 0.9 of the ball's speed, and a step without one all of it
// but the drag's share: a step that kept less than this met a piece.
constexpr double keptWithoutContact = 0.95;
// World units per second of the normal component at the impact. Under the
// least, a contact makes no sound: the ball rolling on the ground, which
// meets it every frame or two at about 0.15, stays quiet. From the loudest
// on, a bounce sounds at full volume.
constexpr double quietestBounce = 0.5;
constexpr double loudestBounce = 3.0;
// The normal of a piece that the ball taps rather than knocks: within 45
// degrees of straight up (its cosine).
constexpr double groundNormalY = 0.7071;
// World units per second of the strike at full volume: the usual swing step.
constexpr double loudestStrike = 3.0;
// Volumes of the sounds that do not follow a speed.
constexpr double sendBackVolume = 0.8;
constexpr double cupVolume = 1.0;
constexpr double phraseVolume = 0.8;

// What sounds, put back at once.
struct SoundState {
    // The sound service, set once by the entry point.
    SoundPlayer* player = nullptr;
    bool muted = false;
    bool mutedThisRun = false;  // --mute
    bool opened = false;        // the player's device, after the first frame
    // Bounces sound from a strike until the ball rests: the ball put on the
    // tee drops there quietly.
    bool inPlay = false;
};

SoundState state;

void play(Sound sound, double volume) {
    if (state.player != nullptr && !state.muted && volume > 0.0) {
        state.player->play(soundName(sound), std::min(volume, 1.0));
    }
}

}  // namespace

std::string soundName(Sound sound) {
    switch (sound) {
        case Sound::strike: return "strike";
        case Sound::wallKnock: return "wall";
        case Sound::groundTap: return "ground";
        case Sound::splash: return "splash";
        case Sound::fallOff: return "fall";
        case Sound::cup: return "cup";
        case Sound::win: return "win";
        case Sound::newBest: return "best";
    }
    return "";
}

std::vector<std::string> soundNames() {
    std::vector<std::string> names;
    for (Sound sound : {Sound::strike, Sound::wallKnock, Sound::groundTap, Sound::splash,
                        Sound::fallOff, Sound::cup, Sound::win, Sound::newBest}) {
        names.push_back(soundName(sound));
    }
    return names;
}

void useSoundPlayer(SoundPlayer* soundPlayer) {
    state.player = soundPlayer;
}

bool soundMuted() {
    return state.muted;
}

void muteThisRun() {
    state.mutedThisRun = true;
}

void startSound() {
    state.muted = state.mutedThisRun || keptSettings().muted;
}

void openSoundOnce() {
    if (state.player != nullptr && !state.opened) {
        state.opened = true;
        state.player->open();
    }
}

void toggleSoundMuted() {
    state.muted = !state.muted;
    if (state.muted && state.player != nullptr) {
        state.player->stopAll();
    }
    const bool muted = state.muted;
    changeSettings("the sound off or on", [muted](Settings& settings) { settings.muted = muted; });
}

bool soundHoldsDevice() {
    return state.player != nullptr && state.player->holdsDevice();
}

void restSound() {
    if (state.player != nullptr) {
        state.player->rest();
    }
}

void wakeSound() {
    if (state.player != nullptr && !state.muted) {
        state.player->wake();
    }
}

Bounce bounceOf(Vector3 before, Vector3 after, Vector3 acceleration) {
    Bounce bounce;
    const double speedBefore = before.length();
    // A step whose contact brought the ball to rest did not integrate: its
    // acceleration is an older step's, and a rest is no impact.
    if (speedBefore == 0.0 || after.length() == 0.0) {
        return bounce;
    }
    // The velocity the contacts left, before the step integrated.
    const Vector3 contacts = after - acceleration * frameTime;
    const double speedAfterContacts = contacts.length();
    if (speedAfterContacts == 0.0 || speedAfterContacts / speedBefore > keptWithoutContact) {
        return bounce;
    }
    // A reflection keeps the speed and the damping keeps the direction: at
    // the speed from before, the velocity differs from the one it came in
    // with by twice its normal component.
    const Vector3 reflected = contacts * (speedBefore / speedAfterContacts);
    const Vector3 turnedBack = before - reflected;
    bounce.speed = turnedBack.length() / 2;
    bounce.ground = std::fabs(turnedBack.y) >= groundNormalY * turnedBack.length();
    return bounce;
}

void soundStrike(double speed) {
    state.inPlay = true;
    play(Sound::strike, speed / loudestStrike);
}

void soundFrame(Vector3 before, Vector3 after, Vector3 acceleration) {
    if (!state.inPlay) {
        return;
    }
    const Bounce bounce = bounceOf(before, after, acceleration);
    if (bounce.speed < quietestBounce) {
        return;
    }
    play(bounce.ground ? Sound::groundTap : Sound::wallKnock, bounce.speed / loudestBounce);
}

void soundRest() {
    state.inPlay = false;
}

void soundSendBack(SendBack rule) {
    if (rule == SendBack::hazard) {
        play(Sound::splash, sendBackVolume);
    } else if (rule == SendBack::offCourse) {
        play(Sound::fallOff, sendBackVolume);
    }
}

void soundWin(bool newBest) {
    play(Sound::cup, cupVolume);
    play(newBest ? Sound::newBest : Sound::win, phraseVolume);
}

void resetSounds() {
    state = SoundState{};
}
