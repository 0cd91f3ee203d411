/*
 * Sets the OpenGL state, then starts the frame timer.
 */
#include "course/game_setup.h"

#include <GL/gl.h>

#include "app/shell_state.h"

int setupGame(Scene&) {
    glClearColor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    counterFrequency = shellPlatform->counterFrequency();
    if (counterFrequency == 0) {
        return 1;
    }
    lastFrameCounter = shellPlatform->counter();
    // An error raised before this function also counts, as OpenGL keeps it until read.
    return reportGlError(glGetError()) ? 1 : 0;
}
