#include "game/frame_sequence.h"

#include <GL/gl.h>

#include "app/shell_state.h"

bool runFrame(Scene&) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    shellPlatform->swapBuffers(deviceContext);
    return reportGlError(glGetError());
}
