#include "platform/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/shell.h"
#include "game/settings.h"
#include "game/process_state.h"
#include "tests/support/game_state.h"

namespace {

// Milliseconds: a wait that should end at once would stand out as a hang.
constexpr int longWait = 5000;

// What the window procedure was given, in order, and the context each came
// with; the window class is registered with the address of the first.
std::vector<Event> delivered;
std::vector<void*> deliveredContexts;

// The shell's procedure without a game, which handles the window's own events.
long recordingProcedure(void* context, const Event& event) {
    delivered.push_back(event);
    deliveredContexts.push_back(context);
    return windowProc(nullptr, event);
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
        deliveredContexts.clear();
        resetGameState(platform);
        ASSERT_TRUE(platform.registerWindowClass(
            WindowClass{windowClassName, recordingProcedure, &delivered}))
            << platform.lastError();
        ASSERT_TRUE(platform.createWindow(gameWindowSpec())) << platform.lastError();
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

// SDL's look for gamepads waits for the first frame on screen, and comes once.
TEST_F(SdlPlatformTest, GamepadsAreLookedForOnceTheFirstFrameIsPresented) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    platform.swapBuffers(platform.deviceContext());
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    platform.swapBuffers(platform.deviceContext());
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST_F(SdlPlatformTest, CreationMakesTheContextCurrentAndDeliversCreateThenSize) {
    ASSERT_EQ(atCreation.size(), 2u);
    EXPECT_EQ(deliveredContexts, (std::vector<void*>(2, &delivered)));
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
        // Pushed into SDL's queue and taken from ours, as a gamepad's events
        // come, rather than translated alone.
        bool queued = false;
    };
    auto keyEvent = [](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    };
    auto padButton = [](Uint32 type, SDL_GameControllerButton which) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = static_cast<Uint8>(which);
        return e;
    };
    auto stick = [](SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        return e;
    };
    SDL_Event padAdded{};
    padAdded.type = SDL_CONTROLLERDEVICEADDED;
    padAdded.cdevice.which = 99;
    SDL_Event padRemoved{};
    padRemoved.type = SDL_CONTROLLERDEVICEREMOVED;
    padRemoved.cdevice.which = 99;
    const Uint32 down = SDL_CONTROLLERBUTTONDOWN;
    const Uint32 up = SDL_CONTROLLERBUTTONUP;
    const SDL_GameControllerAxis across = SDL_CONTROLLER_AXIS_LEFTX;
    const SDL_GameControllerAxis along = SDL_CONTROLLER_AXIS_LEFTY;
    const SDL_GameControllerAxis leftTrigger = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    const SDL_GameControllerAxis rightTrigger = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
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
        {"held key repeats",
         keyEvent(SDL_KEYDOWN, SDLK_LEFT, 1),
         {Message::KeyDown, 0x25, KeyFlag::keyRepeat}},
        {"W", keyEvent(SDL_KEYUP, SDLK_w), {Message::KeyUp, VirtualKey::w, 0}},
        {"S", keyEvent(SDL_KEYUP, SDLK_s), {Message::KeyUp, VirtualKey::s, 0}},
        {"R", keyEvent(SDL_KEYUP, SDLK_r), {Message::KeyUp, VirtualKey::r, 0}},
        {"page up", keyEvent(SDL_KEYUP, SDLK_PAGEUP), {Message::KeyUp, VirtualKey::pageUp, 0}},
        {"page down",
         keyEvent(SDL_KEYUP, SDLK_PAGEDOWN),
         {Message::KeyUp, VirtualKey::pageDown, 0}},
        {"F11", keyEvent(SDL_KEYDOWN, SDLK_F11), {Message::KeyDown, VirtualKey::f11, 0}},
        {"Enter with Alt",
         keyEvent(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT),
         {Message::KeyDown, VirtualKey::enter, KeyFlag::altHeld}},
        {"keypad Enter",
         keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER),
         {Message::KeyDown, VirtualKey::enter, 0}},
        {"gamepad plugged in, not one SDL can open", padAdded, {Message::Other, 0, 0}, true},
        {"gamepad A",
         padButton(down, SDL_CONTROLLER_BUTTON_A),
         {Message::KeyDown, VirtualKey::space, 0},
         true},
        {"gamepad A released",
         padButton(up, SDL_CONTROLLER_BUTTON_A),
         {Message::KeyUp, VirtualKey::space, 0},
         true},
        {"gamepad Y",
         padButton(up, SDL_CONTROLLER_BUTTON_Y),
         {Message::KeyUp, VirtualKey::w, 0},
         true},
        {"gamepad right stick pressed",
         padButton(up, SDL_CONTROLLER_BUTTON_RIGHTSTICK),
         {Message::KeyUp, VirtualKey::backspace, 0},
         true},
        {"gamepad Start",
         padButton(up, SDL_CONTROLLER_BUTTON_START),
         {Message::KeyUp, VirtualKey::f1, 0},
         true},
        {"gamepad Back",
         padButton(down, SDL_CONTROLLER_BUTTON_BACK),
         {Message::KeyDown, VirtualKey::escape, 0},
         true},
        {"D-pad left",
         padButton(up, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
         {Message::KeyUp, VirtualKey::left, 0},
         true},
        {"D-pad right",
         padButton(down, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
         {Message::KeyDown, VirtualKey::right, 0},
         true},
        {"D-pad up",
         padButton(up, SDL_CONTROLLER_BUTTON_DPAD_UP),
         {Message::KeyUp, VirtualKey::up, 0},
         true},
        {"D-pad down",
         padButton(down, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
         {Message::KeyDown, VirtualKey::down, 0},
         true},
        {"gamepad X",
         padButton(down, SDL_CONTROLLER_BUTTON_X),
         {Message::KeyDown, VirtualKey::p, 0},
         true},
        {"gamepad B released",
         padButton(up, SDL_CONTROLLER_BUTTON_B),
         {Message::KeyUp, VirtualKey::m, 0},
         true},
        {"left shoulder",
         padButton(down, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
         {Message::KeyDown, VirtualKey::b, 0},
         true},
        {"right shoulder released",
         padButton(up, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
         {Message::KeyUp, VirtualKey::n, 0},
         true},
        {"left stick pressed in, unused",
         padButton(down, SDL_CONTROLLER_BUTTON_LEFTSTICK),
         {Message::Other, 0, 0},
         true},
        {"stick a little left", stick(across, -9000), {Message::Other, 0, 0}, true},
        {"stick pushed left", stick(across, -20000), {Message::KeyDown, VirtualKey::left, 0}, true},
        {"stick further left", stick(across, -32768), {Message::Other, 0, 0}, true},
        {"stick easing, still pushed", stick(across, -12000), {Message::Other, 0, 0}, true},
        {"stick back from the left",
         stick(across, -3000),
         {Message::KeyUp, VirtualKey::left, 0},
         true},
        {"stick pushed right",
         stick(across, 17000),
         {Message::KeyDown, VirtualKey::right, 0},
         true},
        {"stick back from the right",
         stick(across, 0),
         {Message::KeyUp, VirtualKey::right, 0},
         true},
        {"stick pushed up", stick(along, -32768), {Message::KeyDown, VirtualKey::up, 0}, true},
        {"stick back from up", stick(along, 100), {Message::KeyUp, VirtualKey::up, 0}, true},
        {"stick pushed down", stick(along, 32767), {Message::KeyDown, VirtualKey::down, 0}, true},
        {"stick back from down", stick(along, 7000), {Message::KeyUp, VirtualKey::down, 0}, true},
        {"left trigger touched", stick(leftTrigger, 9000), {Message::Other, 0, 0}, true},
        {"left trigger pulled past half way",
         stick(leftTrigger, 17000),
         {Message::KeyDown, VirtualKey::r, 0},
         true},
        {"left trigger easing, still pulled",
         stick(leftTrigger, 9000),
         {Message::Other, 0, 0},
         true},
        {"left trigger let go", stick(leftTrigger, 0), {Message::KeyUp, VirtualKey::r, 0}, true},
        {"right trigger pulled in full",
         stick(rightTrigger, 32767),
         {Message::KeyDown, VirtualKey::v, 0},
         true},
        {"right trigger let go",
         stick(rightTrigger, 7000),
         {Message::KeyUp, VirtualKey::v, 0},
         true},
        {"right stick, unused",
         stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767),
         {Message::Other, 0, 0},
         true},
        {"gamepad pulled out", padRemoved, {Message::Other, 0, 0}, true},
        {"letter a", keyEvent(SDL_KEYDOWN, SDLK_a), {Message::KeyDown, 0x41, 0}},
        {"letter z", keyEvent(SDL_KEYDOWN, SDLK_z), {Message::KeyDown, 0x5A, 0}},
        {"digit 7", keyEvent(SDL_KEYDOWN, SDLK_7), {Message::KeyDown, 0x37, 0}},
        {"space", keyEvent(SDL_KEYDOWN, SDLK_SPACE), {Message::KeyDown, 0x20, 0}},
        {"escape", keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), {Message::KeyDown, 0x1B, 0}},
        {"key without a code", keyEvent(SDL_KEYDOWN, SDLK_PRINTSCREEN), {Message::KeyDown, 0, 0}},
        {"motion", motion(12, 345), {Message::MouseMove, 0, packWords(12, 345)}},
        {"motion left of the window", motion(-5, 7), {Message::MouseMove, 0, packWords(0xFFFB, 7)}},
        {"left press",
         button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2),
         {Message::LeftButtonDown, 0, packWords(1, 2)}},
        {"left release",
         button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4),
         {Message::LeftButtonUp, 0, packWords(3, 4)}},
        {"right press",
         button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6),
         {Message::RightButtonDown, 0, packWords(5, 6)}},
        {"right release",
         button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8),
         {Message::RightButtonUp, 0, packWords(7, 8)}},
        {"middle press",
         button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1),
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
        Event event{};
        if (c.queued) {
            drain();
            SDL_Event pushed = c.sdl;
            ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
            ASSERT_TRUE(platform.peekEvent(event));
        } else {
            event = platform.translate(c.sdl);
        }
        EXPECT_EQ(event.message, c.expected.message);
        EXPECT_EQ(event.wParam, c.expected.wParam);
        EXPECT_EQ(event.lParam, c.expected.lParam);
    }
}

// A pad that no device of the system stands for (SDL's virtual pad) cannot be
// watched: SDL reads it by polling while it is plugged in, and stops once it
// is pulled out, so that the wait at rest sleeps again.
TEST_F(SdlPlatformTest, APadWithoutADeviceIsReadBySdlWhileItIsPluggedIn) {
    // Pads are looked for once the first frame is on screen.
    platform.swapBuffers(platform.deviceContext());
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_AUTO_UPDATE_JOYSTICKS, SDL_TRUE));
    // The offscreen window never has the keyboard's focus, without which SDL
    // drops a pad's presses.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // Waits past the pad's other news (plugged in, its sticks at rest) for
    // the key; false when it does not come.
    auto keyComes = [this](Message message, std::uint64_t key) {
        Event event{};
        while (platform.waitEvent(event, longWait)) {
            if (event.message == message && event.wParam == key) {
                return true;
            }
        }
        return false;
    };
    // The pad plugged in, which the platform opens.
    Event event{};
    ASSERT_TRUE(platform.waitEvent(event, longWait));
    SDL_Joystick* const pad = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(pad, nullptr) << "the platform did not open the pad";
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_AUTO_UPDATE_JOYSTICKS, SDL_FALSE));
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0)
        << SDL_GetError();
    EXPECT_TRUE(keyComes(Message::KeyDown, VirtualKey::space));
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    // Pulled out with A held: A is let go.
    EXPECT_TRUE(keyComes(Message::KeyUp, VirtualKey::space));
    drain();
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_AUTO_UPDATE_JOYSTICKS, SDL_TRUE));
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

// Between two readings a stick can go from one side to the other: the first
// side is let go and the other pushed. A pad pulled out lets go of what it
// held, its buttons, stick and triggers, and of nothing another pad holds.
TEST_F(SdlPlatformTest, AStickFlickedAcrossAndAPadPulledOutLetGoOfTheirKeys) {
    const auto push = [](SDL_Event e, SDL_JoystickID which) {
        if (e.type == SDL_CONTROLLERAXISMOTION) {
            e.caxis.which = which;
        } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            e.cdevice.which = which;
        } else {
            e.cbutton.which = which;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    SDL_Event across{};
    across.type = SDL_CONTROLLERAXISMOTION;
    across.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;

    across.caxis.value = -32768;
    push(across, 5);
    across.caxis.value = 32767;
    push(across, 5);
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(button, 5);
    button.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    push(button, 6);
    SDL_Event trigger = across;
    trigger.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    trigger.caxis.value = 32767;
    push(trigger, 5);
    push(removed, 5);

    std::vector<std::pair<Message, std::uint64_t>> keys;
    Event event{};
    while (platform.peekEvent(event)) {
        if (event.message != Message::Other) {
            keys.emplace_back(event.message, event.wParam);
        }
    }
    const std::vector<std::pair<Message, std::uint64_t>> expected = {
        {Message::KeyDown, VirtualKey::left},  {Message::KeyUp, VirtualKey::left},
        {Message::KeyDown, VirtualKey::right}, {Message::KeyDown, VirtualKey::space},
        {Message::KeyDown, VirtualKey::w},     {Message::KeyDown, VirtualKey::r},
        {Message::KeyUp, VirtualKey::right},   {Message::KeyUp, VirtualKey::space},
        {Message::KeyUp, VirtualKey::r}};
    EXPECT_EQ(keys, expected);
}

// Brings a backlog when SDL reads the pad's button press, as the window
// system's reading brings one: more pointer moves than SDL's own queue holds
// (65,535), then the window manager's close.
int bringBacklog(void* brought, SDL_Event* event) {
    if (event->type != SDL_JOYBUTTONDOWN || *static_cast<bool*>(brought)) {
        return 1;
    }
    *static_cast<bool*>(brought) = true;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    for (int i = 0; i < 70000; ++i) {
        motion.motion.x = i % 400;
        SDL_PushEvent(&motion);
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    return 1;
}

// One reading of more events than SDL's queue holds loses none of them, nor
// the close request behind them, nor a gamepad, which SDL makes of the
// joystick's events only as they reach its queue.
TEST_F(SdlPlatformTest, AReadingOfMoreEventsThanSdlsQueueHoldsLosesNone) {
    // Pads are looked for once the first frame is on screen. The offscreen
    // window never has the keyboard, and SDL reads no pad for a program
    // without it unless told to.
    platform.swapBuffers(platform.deviceContext());
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    drain();
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr) << "the platform did not open the pad";
    bool brought = false;
    SDL_AddEventWatch(bringBacklog, &brought);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);

    std::vector<Event> taken;
    Event event{};
    while (platform.peekEvent(event)) {
        if (event.message != Message::Other) {
            taken.push_back(event);
        }
    }
    SDL_DelEventWatch(bringBacklog, &brought);
    SDL_JoystickDetachVirtual(device);
    drain();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);

    ASSERT_TRUE(brought);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, Message::CloseRequest);
    EXPECT_EQ(taken[1].message, Message::KeyDown);
    EXPECT_EQ(taken[1].wParam, VirtualKey::space);
    EXPECT_EQ(taken[2].message, Message::MouseMove);
    EXPECT_EQ(signedLowWord(taken[2].lParam), 69999 % 400) << "the last moves were lost";
}

// A size kept on a larger desktop opens as large as this one lets it, on
// the desktop, and stays the size kept until the player resizes the window,
// which can be no smaller than the game's smallest side.
TEST_F(SdlPlatformTest, AWindowTooLargeForTheDesktopOpensOnItAndKeepsThePlayersSize) {
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    platform.~SdlPlatform();
    new (&platform) SdlPlatform();
    ASSERT_TRUE(platform.registerWindowClass(WindowClass{windowClassName, recordingProcedure}));
    WindowSpec spec = gameWindowSpec();
    spec.width = usable.w + 500;
    spec.height = usable.h + 10;
    ASSERT_TRUE(platform.createWindow(spec)) << platform.lastError();
    drain();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window(), &x, &y);
    SDL_GetWindowSize(window(), &width, &height);
    EXPECT_GE(x, usable.x);
    EXPECT_GE(y, usable.y);
    EXPECT_LE(x + width, usable.x + usable.w);
    EXPECT_LE(y + height, usable.y + usable.h);
    EXPECT_EQ(platform.windowedSize().width, spec.width);
    EXPECT_EQ(platform.windowedSize().height, spec.height);
    SDL_GetWindowMinimumSize(window(), &width, &height);
    EXPECT_EQ(width, smallestKeptSide);
    EXPECT_EQ(height, smallestKeptSide);

    SDL_SetWindowSize(window(), 640, 480);
    drain();
    EXPECT_EQ(platform.windowedSize().width, 640);
    EXPECT_EQ(platform.windowedSize().height, 480);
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
    // The next platform of this process takes the signals again.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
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

// What SDL reads while the platform waits in it is held, not left in SDL's
// queue, where alone SDL's wait looks: the wait ends with it all the same.
// A termination signal becomes SDL's quit in the wait's reading.
TEST_F(SdlPlatformTest, AWaitWithoutEndEndsWithWhatSdlReadsMeanwhile) {
    std::mutex mutex;
    std::condition_variable ended;
    bool waitEnded = false;
    bool wokenByTheTest = false;
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::raise(SIGTERM);
        // Only a wait that missed the quit is still there long after.
        std::unique_lock<std::mutex> lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(30), [&] { return waitEnded; })) {
            wokenByTheTest = true;
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        }
    });
    Event event{};
    const bool taken = platform.waitEvent(event, -1);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        waitEnded = true;
    }
    ended.notify_one();
    signaller.join();
    EXPECT_FALSE(wokenByTheTest) << "the wait did not end with the quit it read";
    ASSERT_TRUE(taken);
    EXPECT_EQ(event.message, Message::CloseRequest);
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

    EXPECT_FALSE(platform.registerWindowClass(WindowClass{windowClassName, windowProc}));
    EXPECT_NE(platform.lastError().find("no display found"), std::string::npos)
        << platform.lastError();
}

// The font is found on a thread of its own while the window opens, and a
// change of the environment under a thread that reads it can crash that
// thread: the platform sets what it sets when it is made, and the window's
// opening changes the environment no more.
TEST(SdlPlatformEnvironment, IsSetWhenThePlatformIsMadeAndLeftAloneAfter) {
    const ScopedEnvironment threads("LP_NUM_THREADS", nullptr);
    const ScopedEnvironment x11Class("SDL_VIDEO_X11_WMCLASS", nullptr);
    const ScopedEnvironment waylandClass("SDL_VIDEO_WAYLAND_WMCLASS", nullptr);
    SdlPlatform platform;
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "0");
    EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), "quindle-golf");
    EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "quindle-golf");

    const ScopedEnvironment threadsCleared("LP_NUM_THREADS", nullptr);
    const ScopedEnvironment x11ClassCleared("SDL_VIDEO_X11_WMCLASS", nullptr);
    const ScopedEnvironment waylandClassCleared("SDL_VIDEO_WAYLAND_WMCLASS", nullptr);
    resetGameState(platform);
    ASSERT_TRUE(platform.registerWindowClass(WindowClass{windowClassName, windowProc}))
        << platform.lastError();
    ASSERT_TRUE(platform.createWindow(gameWindowSpec())) << platform.lastError();
    EXPECT_EQ(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_EQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), nullptr);
    EXPECT_EQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), nullptr);
}

TEST(SdlPlatformScale, TheDesktopsScaleComesFromItsXftDpi) {
    struct Case {
        const char* resources;
        double scale;
    };
    const Case cases[] = {
        {"", 1},
        {"Xft.dpi:\t96\n", 1},
        {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
        {"Xft.dpi: 144", 1.5},
        {"Xft.dpi:\t120.5\n", 1.25},
        {"Xft.dpi:\t100\n", 1},
        {"Xft.dpi:\t48\n", 1},
        {"Xft.dpi:\t9999\n", 4},
        {"Xft.dpi:\tlarge\n", 1},
        {"Xft.dpi:\tnan\n", 1},
        {"Xft.dpi:\tinf\n", 1},
        {"myXft.dpi:\t192\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        EXPECT_EQ(desktopScaleOf(c.resources), c.scale);
    }
}

}  // namespace
