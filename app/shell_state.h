#pragma once

#include <cstdint>

#include <GL/gl.h>

#include "platform/platform.h"

// Process-wide state of the shell, shared with the game's frame and setup.

// The platform the shell runs on; set by runShell before anything else.
extern Platform* shellPlatform;
// The window's drawing surface, held for the whole run.
extern DeviceContext deviceContext;
// Made current when the window is created, deleted when it closes.
extern RenderContext renderContext;
// Ticks per second of the counter; written by the game setup, 0 for none.
extern std::int64_t counterFrequency;
// The counter reading at which the last frame wait ended.
extern std::int64_t lastFrameCounter;
// True while the ball moves; written only by the frame. Events taken while it
// is true are dropped, but a close request, which is kept until it is false.
extern bool ballMoving;

// Shows the "OpenGL Error" box for a non-zero code and tells whether it did.
bool reportGlError(GLenum code);
