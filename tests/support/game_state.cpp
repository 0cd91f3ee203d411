/*
 * Returns the game's process-wide variables to their starting values, directly for the handles,
 * timing and ball flag and through each module's own reset function for most of the rest.
 */
#include "tests/support/game_state.h"

#include "course/course_table.h"
#include "game/frame_sequence.h"
#include "game/game_setup.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/recording.h"
#include "game/replay.h"
#include "game/round.h"
#include "game/scorecard.h"
#include "game/settings.h"
#include "game/sounds.h"
#include "game/stroke_preview.h"

void resetGameState(Platform& running) {
    setPlatform(running);
    deviceContext = nullptr;
    renderContext = nullptr;
    counterFrequency = 0;
    lastFrameCounter = 0;
    ballMoving = false;
    // A whole default Camera is assigned, not single fields, so no setting from an earlier test
    // stays in the global one.
    camera = Camera();
    club.setPosition(clubStart);
    club.reset();
    deleteGameObjects();
    playCourse(builtInCourse());
    redrawWindow();
    resetPlayerInput();
    resetStrokePreview();
    resetScorecard();
    resetRound();
    resetReplays();
    resetRecording();
    resetOverlay();
    resetSounds();
    resetSettings();
}
