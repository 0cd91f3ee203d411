#include "game/player_input.h"

#include "game/overlay.h"
#include "game/process_state.h"
#include "game/round.h"
#include "game/scorecard.h"
#include "game/sounds.h"
#include "game/stroke_preview.h"
#include "physics/ball.h"

namespace {

// Radians the camera orbits per left or right arrow release.
constexpr double orbitStep = 0.01;
// Factors of the camera's distance per up or down arrow release.
constexpr double zoomIn = 0.98;
constexpr double zoomOut = 1.02;

// What the handlers remember between events; only the press's y is read.
PlayerInputState state;

void strike() {
    ball->setVelocity(strikeVelocity(club.swingSpeed()));
    countStroke();
    soundStrike(ball->velocity().length());
}

// What an armed mouse move does, and the keys' step down with it: a step up
// or down, or the strike once the club is at the bottom of its swing,
// whichever way it goes.
void swingOrStrike(bool up) {
    // A strike needs a step or two first: the device that rested opens in
    // one of them, not in the strike's frame.
    wakeSound();
    if (club.swingAngle() != strikeAngle) {
        club.swing(up ? swingStep : -swingStep);
    } else {
        strike();
    }
}

void actOnRelease(std::uint64_t virtualKey) {
    if (virtualKey == VirtualKey::left) {
        camera.orbit(orbitStep);
        club.turn(-clubTurnStep);
    } else if (virtualKey == VirtualKey::up) {
        camera.zoom(zoomIn);
    } else if (virtualKey == VirtualKey::right) {
        camera.orbit(-orbitStep);
        club.turn(clubTurnStep);
    } else if (virtualKey == VirtualKey::down) {
        camera.zoom(zoomOut);
    } else if (virtualKey == VirtualKey::w || virtualKey == VirtualKey::pageUp) {
        // On the keyboard a step up is only ever one: at the bottom too.
        club.swing(swingStep);
    } else if (virtualKey == VirtualKey::backspace) {
        club.resetSwing();
    } else if (virtualKey == VirtualKey::s || virtualKey == VirtualKey::pageDown ||
               virtualKey == VirtualKey::space) {
        swingOrStrike(false);
    } else if (virtualKey == VirtualKey::r) {
        // The round begins again from the tee, as a new round after a win does.
        startNewRound(rememberedInputs());
    } else if (virtualKey == VirtualKey::f1 || virtualKey == VirtualKey::h) {
        toggleHelp();
    } else if (virtualKey == VirtualKey::p) {
        toggleStrokePreview();
    }
}

void armedMove(int y) {
    // Up the window (y decreasing) raises the club; anything else lowers it.
    swingOrStrike(y - state.pressY < 0);
}

}  // namespace

void onKey(Message message, std::uint64_t virtualKey) {
    if (message == Message::KeyDown) {
        state.keyDown = true;
    } else if (message == Message::KeyUp) {
        // Cleared first: a release that starts the round again starts its
        // recording with no key down.
        const bool acts = releaseActs(message);
        state.keyDown = false;
        if (acts) {
            actOnRelease(virtualKey);
        }
    }
}

void onMouse(Message message, int x, int y) {
    if (!state.dragging) {
        if (message == Message::LeftButtonDown) {
            state.dragging = true;
            state.pressX = x;
            state.pressY = y;
        }
        return;
    }
    if (message == Message::LeftButtonUp) {
        state.dragging = false;
    } else if (message == Message::MouseMove) {
        // One step or one strike per press, however long the drag goes on.
        armedMove(y);
        state.dragging = false;
    }
}

bool releaseActs(Message message) {
    return message == Message::KeyUp && state.keyDown;
}

bool onEscape(std::int64_t now) {
    if (strokesThisRound() == 0 || quitAsked(now)) {
        return true;
    }
    askToQuit(now);
    return false;
}

std::vector<RecordedInput> rememberedInputs() {
    std::vector<RecordedInput> inputs;
    if (state.keyDown) {
        inputs.push_back({Message::KeyDown, 0, 0, 0});
    }
    if (state.dragging) {
        inputs.push_back({Message::LeftButtonDown, 0, state.pressX, state.pressY});
    }
    return inputs;
}

PlayerInputState playerInputState() {
    return state;
}

void restorePlayerInput(const PlayerInputState& kept) {
    state = kept;
}

void resetPlayerInput() {
    state = PlayerInputState{};
}
