#include "app/process_state.h"

#include <cmath>
#include <string>

#include <GL/glu.h>

#include "course/game_setup.h"
#include "game/frame_sequence.h"
#include "game/overlay.h"
#include "game/player_input.h"
#include "game/stroke_preview.h"

namespace {

Platform* runningPlatform = nullptr;

// Where the club stands before the first re-aim.
const Vector3 clubStart(5, 0.5, 7);

}  // namespace

Platform& platform() {
    return *runningPlatform;
}

void setPlatform(Platform& running) {
    runningPlatform = &running;
}

DeviceContext deviceContext = nullptr;
RenderContext renderContext = nullptr;
std::int64_t counterFrequency = 0;
std::int64_t lastFrameCounter = 0;
bool ballMoving = false;

// Constructed in this order before the entry point runs, destroyed in the
// reverse order after it returns: all four live in this one file for that.
Camera camera;
const double clubTurnStep = 18 / std::acos(-1.0);
Club club(clubStart);
QuadPiece hole(Vector3(1.25, 0.1, 2.75), Vector3(1.25, 0.1, 3.25), Vector3(0.75, 0.1, 3.25),
               Vector3(0.75, 0.1, 2.75), Vector3(0, 0, 0));

Ball* ball = nullptr;
BallMover* mover = nullptr;

bool reportGlError(GLenum code) {
    if (code == GL_NO_ERROR) {
        return false;
    }
    // GLU has no text for a code it does not know.
    const auto* text = reinterpret_cast<const char*>(gluErrorString(code));
    platform().messageBox(text != nullptr ? text : "error " + std::to_string(code),
                          "OpenGL Error");
    return true;
}

void resetGameState(Platform& running) {
    setPlatform(running);
    deviceContext = nullptr;
    renderContext = nullptr;
    counterFrequency = 0;
    lastFrameCounter = 0;
    ballMoving = false;
    camera = Camera();
    club.setPosition(clubStart);
    club.reset();
    deleteGameObjects();
    redrawWindow();
    resetPlayerInput();
    resetStrokePreview();
    useTextRenderer(nullptr);
    releaseOverlayTextures();
}
