#include "platform/sub_buffer_copy.h"

#include <cstring>
#include <string>
#include <type_traits>

#include <GL/glx.h>
#include <SDL.h>

namespace {

using CopyFunction = void (*)(Display*, GLXDrawable, int, int, int, int);
static_assert(std::is_same_v<GLXDrawable, unsigned long>, "the header keeps the drawable as this");

// Whether the space-separated list names the extension.
bool listNames(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const std::string padded = std::string(" ") + list + " ";
    return padded.find(std::string(" ") + name + " ") != std::string::npos;
}

}  // namespace

bool SubBufferCopy::find() {
    copy = nullptr;
    // On any other driver (offscreen, Wayland, or X11 through EGL) SDL's
    // loader hands out stubs for the GLX names that crash when called.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0 ||
        SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        return false;
    }
    const auto currentDisplay =
        reinterpret_cast<Display* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto currentDrawable =
        reinterpret_cast<GLXDrawable (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto extensions = reinterpret_cast<const char* (*)(Display*, int)>(
        SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (currentDisplay == nullptr || currentDrawable == nullptr || extensions == nullptr) {
        return false;
    }
    Display* current = currentDisplay();
    const GLXDrawable surface = currentDrawable();
    if (current == nullptr || surface == 0 ||
        !listNames(extensions(current, DefaultScreen(current)), "GLX_MESA_copy_sub_buffer")) {
        return false;
    }
    // A name the driver does not know may still get a stub, so the list above
    // decides, and the function only then.
    const auto function =
        reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (function == nullptr) {
        return false;
    }
    copy = function;
    display = current;
    drawable = surface;
    return true;
}

void SubBufferCopy::present(const PixelBox& box) const {
    if (copy != nullptr && !box.empty()) {
        reinterpret_cast<CopyFunction>(copy)(static_cast<Display*>(display), drawable, box.x, box.y,
                                             box.width, box.height);
    }
}
