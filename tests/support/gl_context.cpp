/*
 * Opens one hidden SDL window with an OpenGL context when the first suite starts, and brings that
 * context back to a known state before each test. The context outlives the tests, so OpenGL state
 * that a test changes beyond what SetUp resets carries over to the next.
 */
#include "tests/support/gl_context.h"

#include <cstdlib>

#include <GL/gl.h>
#include <SDL.h>

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

void createContextOnce() {
    if (context != nullptr) {
        return;
    }
    // The final 0 keeps a value already in the environment. This has to come before SDL_Init,
    // which picks the video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL applies these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window = SDL_CreateWindow("test", 0, 0, GlContextTest::surfaceSize, GlContextTest::surfaceSize,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(window, context), 0) << SDL_GetError();
}

}  // namespace

void GlContextTest::SetUpTestSuite() {
    createContextOnce();
}

void GlContextTest::SetUp() {
    // A failed assertion in createContextOnce only returns from that function, so the context is
    // checked again before any OpenGL call.
    ASSERT_NE(context, nullptr) << "no OpenGL context";
    glViewport(0, 0, width, height);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Each glGetError call clears one recorded error, so the loop empties them all and a test sees
    // only its own.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void GlContextTest::lookAtPlane(double left, double right, double bottom, double top) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::array<int, 3> GlContextTest::pixel(int x, int y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

::testing::AssertionResult colorNear(const std::array<int, 3>& actual,
                                     const std::array<int, 3>& expected, int tolerance) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // The limit is inclusive: with tolerance 2 and 128 expected, 126 to 130 pass.
        if (std::abs(actual[channel] - expected[channel]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "colour (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                   << ") is not within " << tolerance << " of (" << expected[0] << ", "
                   << expected[1] << ", " << expected[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}
