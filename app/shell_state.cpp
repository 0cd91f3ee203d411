/*
 * Holds the shell's shared state, null or zero until set, and turns OpenGL error codes into a
 * message box.
 */
#include "app/shell_state.h"

#include <string>

#include <GL/glu.h>

Platform* shellPlatform = nullptr;
DeviceContext deviceContext = nullptr;
RenderContext renderContext = nullptr;
std::int64_t counterFrequency = 0;
std::int64_t lastFrameCounter = 0;
bool ballMoving = false;

// GL_NO_ERROR returns before the platform is touched; other codes need shellPlatform already set.
bool reportGlError(GLenum code) {
    if (code == GL_NO_ERROR) {
        return false;
    }
    // GLU has no text for a code it does not know.
    const auto* text = reinterpret_cast<const char*>(gluErrorString(code));
    shellPlatform->messageBox(text != nullptr ? text : "error " + std::to_string(code),
                              "OpenGL Error");
    return true;
}
