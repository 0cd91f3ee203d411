#include "platform/sdl_platform.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/process_state.h"
#include "app/shell.h"

namespace {

// Milliseconds: a wait that should end at once would stand out as a hang.
constexpr int longWait = 5000;

// What the window procedure was given, in order.
std::vector<Event> delivered;

long recordingProcedure(const Event& event) {
    delivered.push_back(event);
    return windowProc(event);
}

// Sets or clears an environment variable for one test and puts it back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* variable, const char* value) : name(variable) {
        if (const char* old = std::getenv(name)) {
            saved = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

// The game's window on SDL's offscreen driver (asked for by the test run).
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        delivered.clear();
        resetGameState(platform);
        ASSERT_TRUE(platform.registerWindowClass(WindowClass{"MyClass", recordingProcedure}))
            << platform.lastError();
        const WindowSpec windowSpec{"MyClass", "Quindle Golf", 100, 100, 400, 400, true,
                              PixelFormat{true, 32, 16}};
        ASSERT_TRUE(platform.createWindow(windowSpec)) << platform.lastError();
        atCreation = delivered;
        drain();
        delivered.clear();
    }

    void drain() {
        Event event{};
        while (platform.peekEvent(event)) {
        }
    }

    SDL_Window* window() { return static_cast<SDL_Window*>(platform.deviceContext()); }

    SdlPlatform platform;
    // What the procedure received while the window was created.
    std::vector<Event> atCreation;
};

TEST_F(SdlPlatformTest, CreationMakesTheContextCurrentAndDeliversCreateThenSize) {
    ASSERT_EQ(atCreation.size(), 2u);
    EXPECT_EQ(atCreation[0].message, Message::Create);
    EXPECT_EQ(atCreation[1].message, Message::Size);
    EXPECT_EQ(atCreation[1].lParam, packWords(400, 400));
    ASSERT_NE(renderContext, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), renderContext);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 400);
    EXPECT_EQ(viewport[3], 400);
    int red = 0, green = 0, blue = 0, depth = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(green, 8);
    EXPECT_EQ(blue, 8);
    EXPECT_GE(depth, 16);
}

TEST_F(SdlPlatformTest, TranslatesSdlEventsIntoTheGamesEvents) {
    struct Case {
        const char* name;
        SDL_Event sdl;
        Event expected;
    };
    auto keyEvent = [](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    };
    auto motion = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    };
    auto button = [](Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    auto windowEvent = [](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        return e;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    const Case cases[] = {
        {"left arrow", keyEvent(SDL_KEYDOWN, SDLK_LEFT), {Message::KeyDown, 0x25, 0}},
        {"up arrow", keyEvent(SDL_KEYUP, SDLK_UP), {Message::KeyUp, 0x26, 0}},
        {"right arrow", keyEvent(SDL_KEYDOWN, SDLK_RIGHT), {Message::KeyDown, 0x27, 0}},
        {"down arrow", keyEvent(SDL_KEYUP, SDLK_DOWN), {Message::KeyUp, 0x28, 0}},
        {"held key repeats", keyEvent(SDL_KEYDOWN, SDLK_LEFT, 1), {Message::KeyDown, 0x25, 0}},
        {"letter a", keyEvent(SDL_KEYDOWN, SDLK_a), {Message::KeyDown, 0x41, 0}},
        {"letter z", keyEvent(SDL_KEYDOWN, SDLK_z), {Message::KeyDown, 0x5A, 0}},
        {"digit 7", keyEvent(SDL_KEYDOWN, SDLK_7), {Message::KeyDown, 0x37, 0}},
        {"space", keyEvent(SDL_KEYDOWN, SDLK_SPACE), {Message::KeyDown, 0x20, 0}},
        {"escape", keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), {Message::KeyDown, 0x1B, 0}},
        {"key without a code", keyEvent(SDL_KEYDOWN, SDLK_PRINTSCREEN), {Message::KeyDown, 0, 0}},
        {"motion", motion(12, 345), {Message::MouseMove, 0, packWords(12, 345)}},
        {"motion left of the window", motion(-5, 7), {Message::MouseMove, 0, packWords(0xFFFB, 7)}},
        {"left press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2),
         {Message::LeftButtonDown, 0, packWords(1, 2)}},
        {"left release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4),
         {Message::LeftButtonUp, 0, packWords(3, 4)}},
        {"right press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6),
         {Message::RightButtonDown, 0, packWords(5, 6)}},
        {"right release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8),
         {Message::RightButtonUp, 0, packWords(7, 8)}},
        {"middle press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1),
         {Message::Other, 0, packWords(1, 1)}},
        {"close button", windowEvent(SDL_WINDOWEVENT_CLOSE), {Message::CloseRequest, 0, 0}},
        {"quit request (SIGTERM)", quit, {Message::CloseRequest, 0, 0}},
        {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), {Message::Paint, 0, 0}},
        {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), {Message::Paint, 0, 0}},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), {Message::Paint, 0, 0}},
        {"focus", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {Message::Other, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Event event = platform.translate(c.sdl);
        EXPECT_EQ(event.message, c.expected.message);
        EXPECT_EQ(event.wParam, c.expected.wParam);
        EXPECT_EQ(event.lParam, c.expected.lParam);
    }
}

TEST_F(SdlPlatformTest, AResizeBecomesOneSizeEventWithTheDrawableSize) {
    SDL_SetWindowSize(window(), 320, 200);
    std::vector<std::uint32_t> sizes;
    Event event{};
    while (platform.peekEvent(event)) {
        if (event.message == Message::Size) {
            sizes.push_back(event.lParam);
        }
    }
    EXPECT_EQ(sizes, std::vector<std::uint32_t>{packWords(320, 200)});
}

TEST_F(SdlPlatformTest, DrainsSdlsQueueAtEveryTakeAndPutsTheQuitFirst) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    SDL_PushEvent(&press);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    for (int i = 0; i < 5000; ++i) {
        motion.motion.x = 10;
        motion.motion.y = 20 - i;
        SDL_PushEvent(&motion);
    }

    Event event{};
    ASSERT_TRUE(platform.peekEvent(event));
    EXPECT_EQ(event.message, Message::LeftButtonDown);
    EXPECT_FALSE(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) << "SDL's queue was left behind";
    platform.postQuit(3);
    ASSERT_TRUE(platform.peekEvent(event));
    EXPECT_EQ(event.message, Message::Quit);
    EXPECT_EQ(event.wParam, 3u);
    // The moves since the press are one, at the latest position, above the window.
    ASSERT_TRUE(platform.peekEvent(event));
    EXPECT_EQ(event.message, Message::MouseMove);
    EXPECT_EQ(signedHighWord(event.lParam), 20 - 4999);
    EXPECT_FALSE(platform.peekEvent(event));
}

TEST_F(SdlPlatformTest, TheWindowGrowsNoLargerThanTheContextCanDraw) {
    GLint viewportLimit[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportLimit);
    int width = 0;
    int height = 0;
    SDL_GetWindowMaximumSize(window(), &width, &height);
    EXPECT_EQ(width, std::min(viewportLimit[0], 8192));
    EXPECT_EQ(height, std::min(viewportLimit[1], 8192));
}

TEST_F(SdlPlatformTest, DefaultHandlingTurnsACloseRequestIntoClose) {
    EXPECT_EQ(platform.defaultHandling(Event{Message::Paint, 0, 0}), 0);
    EXPECT_TRUE(delivered.empty());

    EXPECT_EQ(platform.defaultHandling(Event{Message::CloseRequest, 0, 0}), 0);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].message, Message::Close);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    Event event{};
    ASSERT_TRUE(platform.peekEvent(event));
    EXPECT_EQ(event.message, Message::Quit);
    EXPECT_EQ(event.wParam, 0u);
}

TEST_F(SdlPlatformTest, ATerminationSignalIsOneCloseAndChangesNothingOnceTheQuitIsPosted) {
    // SDL turns SIGTERM into its quit request, which is taken ahead of the
    // input still queued.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&key);
    SDL_Event terminate{};
    terminate.type = SDL_QUIT;
    SDL_PushEvent(&terminate);
    SDL_PushEvent(&terminate);
    Event event{};
    ASSERT_TRUE(platform.peekEvent(event));
    EXPECT_EQ(event.message, Message::CloseRequest);
    ASSERT_TRUE(platform.peekEvent(event));
    EXPECT_EQ(event.message, Message::KeyDown);
    EXPECT_FALSE(platform.peekEvent(event));

    // From the quit on, until the process ends, a signal is ignored: SDL
    // would otherwise put its default action back as it stops.
    platform.postQuit(0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    platform.~SdlPlatform();
    new (&platform) SdlPlatform();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    SUCCEED() << "still running";
}

TEST_F(SdlPlatformTest, AWaitTakesWhatIsPendingOrEndsEmptyAtItsTimeout) {
    Event event{};
    while (platform.peekEvent(event)) {
    }
    EXPECT_FALSE(platform.waitEvent(event, 10));

    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_UP;
    SDL_PushEvent(&press);
    ASSERT_TRUE(platform.waitEvent(event, longWait));
    EXPECT_EQ(event.message, Message::KeyDown);
    EXPECT_EQ(event.wParam, VirtualKey::up);

    // A termination request is one close request, taken ahead of the queue
    // (the shell keeps it while the ball moves).
    SDL_PushEvent(&press);
    SDL_Event terminate{};
    terminate.type = SDL_QUIT;
    SDL_PushEvent(&terminate);
    ASSERT_TRUE(platform.waitEvent(event, longWait));
    EXPECT_EQ(event.message, Message::CloseRequest);
    ASSERT_TRUE(platform.waitEvent(event, longWait));
    EXPECT_EQ(event.message, Message::KeyDown);
    EXPECT_FALSE(platform.waitEvent(event, 10));
}

TEST_F(SdlPlatformTest, TheCounterAdvancesAndSleepsLastAboutAsAskedFor) {
    const std::int64_t frequency = platform.counterFrequency();
    ASSERT_GE(frequency, 60);
    const std::int64_t before = platform.counter();
    platform.sleepTicks(frequency / 100);
    const std::int64_t slept = platform.counter() - before;
    EXPECT_GE(slept, frequency / 100);
    EXPECT_LT(slept, frequency / 10);
}

TEST(SdlPlatformDisplay, RefusesToRunInvisiblyWhenNoDisplayIsFound) {
    const ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
    const ScopedEnvironment display("DISPLAY", nullptr);
    const ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    SdlPlatform platform;

    EXPECT_FALSE(platform.registerWindowClass(WindowClass{"MyClass", windowProc}));
    EXPECT_NE(platform.lastError().find("no display found"), std::string::npos)
        << platform.lastError();
}

}  // namespace
