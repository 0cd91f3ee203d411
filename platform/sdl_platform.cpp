#include "platform/sdl_platform.h"
#include "platform/error_message.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include <dirent.h>
#include <semaphore.h>
#include <unistd.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Windows-style virtual-key codes; keys the game has no code for get 0.
std::uint64_t virtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 0x41 + static_cast<std::uint64_t>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return 0x30 + static_cast<std::uint64_t>(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 0x70 + static_cast<std::uint64_t>(key - SDLK_F1);
    }
    switch (key) {
        case SDLK_LEFT: return VirtualKey::left;
        case SDLK_UP: return VirtualKey::up;
        case SDLK_RIGHT: return VirtualKey::right;
        case SDLK_DOWN: return VirtualKey::down;
        case SDLK_BACKSPACE: return VirtualKey::backspace;
        case SDLK_TAB: return 0x09;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VirtualKey::enter;
        case SDLK_PAGEUP: return VirtualKey::pageUp;
        case SDLK_PAGEDOWN: return VirtualKey::pageDown;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
        case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
        case SDLK_LALT: case SDLK_RALT: return 0x12;
        case SDLK_ESCAPE: return VirtualKey::escape;
        case SDLK_SPACE: return VirtualKey::space;
        default: return 0;
    }
}

// A gamepad's buttons are the keys that do the same: the D-pad the arrows,
// A a swing step down (and the strike), Y a step up, X the stroke's path (P),
// B the sound (M), the left shoulder the previous hole (B), the right one the
// next (N), a press of the right stick the putter back as after a rest
// (Backspace), Start the help and Back Escape. Buttons without a use get 0:
// the left stick's press among them, which a thumb aiming with that stick
// gives by mistake.
std::uint64_t virtualKeyOf(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VirtualKey::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VirtualKey::right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return VirtualKey::up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VirtualKey::down;
        case SDL_CONTROLLER_BUTTON_A: return VirtualKey::space;
        case SDL_CONTROLLER_BUTTON_Y: return VirtualKey::w;
        case SDL_CONTROLLER_BUTTON_X: return VirtualKey::p;
        case SDL_CONTROLLER_BUTTON_B: return VirtualKey::m;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return VirtualKey::b;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return VirtualKey::n;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return VirtualKey::backspace;
        case SDL_CONTROLLER_BUTTON_START: return VirtualKey::f1;
        case SDL_CONTROLLER_BUTTON_BACK: return VirtualKey::escape;
        default: return 0;
    }
}

// The left stick pushed past this far (of 32767) is an arrow key going down,
// and a trigger pulled as far its key; back within the lesser is the key's
// release, so that a stick or a finger resting near the line does not
// flicker.
constexpr int axisPushed = 16000;
constexpr int axisReleased = 8000;

std::uint32_t keyFlags(const SDL_KeyboardEvent& key) {
    std::uint32_t flags = 0;
    if (key.repeat != 0) {
        flags |= KeyFlag::keyRepeat;
    }
    if ((key.keysym.mod & KMOD_ALT) != 0) {
        flags |= KeyFlag::altHeld;
    }
    return flags;
}

Message buttonMessage(const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    switch (button.button) {
        case SDL_BUTTON_LEFT: return down ? Message::LeftButtonDown : Message::LeftButtonUp;
        case SDL_BUTTON_RIGHT: return down ? Message::RightButtonDown : Message::RightButtonUp;
        default: return Message::Other;
    }
}

// Client coordinates as the window procedure expects them: signed 16 bits
// each, so a position left of or above the window is negative.
std::uint32_t packPosition(int x, int y) {
    return packSignedWords(x, y);
}

// The largest side the game draws at, whatever the context could do.
constexpr int largestDrawableSide = 8192;

// The dots per inch of a desktop at 100 %, and the most it is scaled by.
constexpr double baseDpi = 96;
constexpr double largestDesktopScale = 4;

// Where Linux makes its input devices.
constexpr const char* inputDevicesFolder = "/dev/input";
// After a change in that folder, the system (udev) announces the new device
// to SDL a little later, once it has set it up: for this long the wait wakes
// every step to let SDL look, milliseconds.
constexpr std::uint64_t devicesSettleMilliseconds = 2000;
constexpr int devicesSettleStep = 100;

// Whether the environment variable is set to something.
bool environmentNames(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

double desktopScaleOf(const std::string& resources) {
    // GTK, Qt and the desktops' settings read and write the same line.
    const std::string name = "Xft.dpi:";
    std::size_t at = 0;
    while (at < resources.size() && resources.compare(at, name.size(), name) != 0) {
        const std::size_t newline = resources.find('\n', at);
        at = newline == std::string::npos ? resources.size() : newline + 1;
    }
    if (at >= resources.size()) {
        return 1;
    }
    const std::string value = resources.substr(at + name.size(), 16);
    char* end = nullptr;
    const double dpi = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || !std::isfinite(dpi)) {
        return 1;
    }
    // In quarter steps, as desktops offer it: a dpi a little off 96 is 100 %.
    const double quarters = std::round(dpi / baseDpi * 4) / 4;
    return std::clamp(quarters, 1.0, largestDesktopScale);
}

// The environment is changed here, before the program starts a thread: a
// change made while another thread reads it (fontconfig does, as the font is
// found in the background) can pull the memory from under that thread.
SdlPlatform::SdlPlatform() {
    // Mesa's software renderer starts a thread per core. For this game, even
    // with the window near full screen, drawing on the game's own thread costs
    // the least processor time and still keeps well inside the frame.
    setenv("LP_NUM_THREADS", "0", 0);
    // The window's class is the command's name, by which desktops match the
    // window to the desktop entry, not the name of the program that draws it.
    setenv("SDL_VIDEO_X11_WMCLASS", "quindle-golf", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "quindle-golf", 0);
}

SdlPlatform::~SdlPlatform() {
    // Before SDL stops: the watch's thread pushes into SDL's queue.
    devices.stop();
    SDL_ResetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
    if (filterSet) {
        SDL_SetEventFilter(nullptr, nullptr);
    }
    for (SDL_GameController* controller : controllers) {
        SDL_GameControllerClose(controller);
    }
    if (controllersStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (liveContext != nullptr) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(liveContext);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlPlatform::fail(const std::string& what) {
    error = what;
    return false;
}

bool SdlPlatform::registerWindowClass(const WindowClass& windowClass) {
    const bool askedForDriver = environmentNames("SDL_VIDEODRIVER");
    if (!askedForDriver) {
        // Left to itself SDL falls back on its invisible offscreen driver;
        // the game runs only where it can be seen, unless the user asked.
        const bool x11 = environmentNames("DISPLAY");
        const bool wayland = environmentNames("WAYLAND_DISPLAY");
        if (!x11 && !wayland) {
            return fail("no display found: DISPLAY is not set; the game needs an X11 desktop "
                        "with OpenGL");
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? (x11 ? "x11,wayland" : "wayland") : "x11");
    }
    // One close of the window is one close request: SDL must not add a quit
    // request of its own when the last window closes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (askedForDriver) {
            return fail(std::string("cannot start SDL video: ") + SDL_GetError());
        }
        const char* display = std::getenv("DISPLAY");
        return fail(std::string("no display found: SDL cannot open the display (") +
                    SDL_GetError() + "); DISPLAY is \"" + (display != nullptr ? display : "") +
                    "\"");
    }
    videoStarted = true;
    const std::uint32_t ownEvents = SDL_RegisterEvents(3);
    if (ownEvents == static_cast<std::uint32_t>(-1)) {
        return fail(std::string("cannot register the quit event: ") + SDL_GetError());
    }
    quitEventType = ownEvents;
    deviceNewsType = ownEvents + 1;
    heldMarkType = ownEvents + 2;
    // Before the gamepads start: setting the filter empties SDL's queue, and
    // the pads already plugged in come as events.
    gameThread = SDL_ThreadID();
    SDL_SetEventFilter(holdEvent, this);
    filterSet = true;
    SDL_StopTextInput();
    procedure = windowClass.procedure;
    procedureContext = windowClass.context;
    return true;
}

bool SdlPlatform::createWindow(const WindowSpec& windowSpec) {
    if (procedure == nullptr) {
        return fail("no window class is registered");
    }
    // 32 colour bits: 8 each for red, green and blue, and 8 unused.
    const int channelBits = windowSpec.pixelFormat.colorBits / 4;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, windowSpec.pixelFormat.doubleBuffered ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, windowSpec.pixelFormat.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // Shown once it has its icon, so that the window manager has it from the start.
    // Where the desktop scales windows itself, the drawable has its own pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (windowSpec.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // A size kept from another desktop may not fit this one.
    int widest = largestDrawableSide;
    int tallest = largestDrawableSide;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        widest = std::min(widest, usable.w);
        tallest = std::min(tallest, usable.h);
    }
    window = SDL_CreateWindow(windowSpec.title, windowSpec.x, windowSpec.y,
                              std::clamp(windowSpec.width, 1, widest),
                              std::clamp(windowSpec.height, 1, tallest), flags);
    if (window == nullptr) {
        return fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
    }
    // Where SDL leaves the desktop's scale to the program, the window is
    // sized in the desktop's logical units all the same, before it is shown.
    windowScale = desktopScaleOf(x11Resources());
    const auto scaled = [this](int side, int limit) {
        return std::clamp(static_cast<int>(std::lround(side * windowScale)), 1, limit);
    };
    const int width = scaled(windowSpec.width, widest);
    const int height = scaled(windowSpec.height, tallest);
    SDL_SetWindowSize(window, width, height);
    const int smallest = scaled(windowSpec.smallestSide, std::min(widest, tallest));
    SDL_SetWindowMinimumSize(window, smallest, smallest);
    // Where the asked-for place would leave part of the window off the
    // desktop, it moves in, as far as it must.
    if (usable.w > 0 && usable.h > 0) {
        const auto within = [](int at, int side, int start, int length) {
            return std::max(start, std::min(at, start + length - side));
        };
        SDL_SetWindowPosition(window, within(windowSpec.x, width, usable.x, usable.w),
                              within(windowSpec.y, height, usable.y, usable.h));
    }
    // The size the player last gave the window, not what this desktop's
    // size let it have: that is kept until the player resizes it.
    windowed = {windowSpec.width, windowSpec.height};
    sizeAskedFor = {width, height};
    setIcon(windowSpec.icon);
    SDL_ShowWindow(window);
    // Shown at its own size first, so that the window manager has that size
    // to give back when the player leaves fullscreen.
    if (windowSpec.fullscreen) {
        setFullscreen(true);
    }
    // The procedure answers -1 when it cannot set the window up; the call
    // that failed has said why.
    error = "the window procedure refused the window";
    if (procedure(procedureContext, Event{Message::Create, 0, 0}) == -1) {
        return false;
    }
    // Mesa's software renderer fails, then crashes, on a drawable far larger
    // than its viewport can be: the window grows no larger than that.
    GLint viewportLimit[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportLimit);
    if (viewportLimit[0] > 0 && viewportLimit[1] > 0) {
        largestWidth = std::min<int>(viewportLimit[0], largestDrawableSide);
        largestHeight = std::min<int>(viewportLimit[1], largestDrawableSide);
    }
    SDL_SetWindowMaximumSize(window, largestWidth, largestHeight);
    sizeGiven = drawableSize();
    procedure(procedureContext, Event{Message::Size, 0, sizeGiven});
    return true;
}

// Where SDL's idea of the size and the window's differ (SDL takes the
// desktop's size for a fullscreen that no window manager carried out), the
// renderer draws at the window's.
std::uint32_t SdlPlatform::drawableSize() const {
    int width = 0;
    int height = 0;
    if (!windowSystemSize(width, height)) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
    return cappedSize(width, height);
}

// Without a window manager nothing holds the window to its maximum size, and
// the renderer sizes its buffers by the window, not by the viewport: a window
// far beyond the cap crashes it at the next frame. The window is put back to
// the cap as soon as its new size is read, before anything is drawn at it.
bool SdlPlatform::keepWithinLargestSize() {
    if (window == nullptr) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width > largestWidth || height > largestHeight) {
        sizeAskedFor = {std::min(width, largestWidth), std::min(height, largestHeight)};
        SDL_SetWindowSize(window, sizeAskedFor.width, sizeAskedFor.height);
        return true;
    }
    return false;
}

std::uint32_t SdlPlatform::cappedSize(int width, int height) const {
    return packWords(static_cast<unsigned>(std::clamp(width, 0, largestWidth)),
                     static_cast<unsigned>(std::clamp(height, 0, largestHeight)));
}

// The window goes without an icon of its own, silently, when SDL cannot take
// the picture: the game needs none.
void SdlPlatform::setIcon(const RgbaPicture& icon) {
    if (icon.pixels.empty()) {
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(icon.pixels.data()), icon.width, icon.height, 32,
        icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

std::string SdlPlatform::lastError() const {
    return error;
}

void SdlPlatform::setFullscreen(bool fullscreen) {
    // Only a window manager makes a window cover the desktop: without one
    // the window stays as it is, and so does everything that knows its size.
    if (window == nullptr || (fullscreen && !windowManagerRuns())) {
        return;
    }
    const Uint32 before = SDL_GetWindowFlags(window);
    if (fullscreen && (before & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        maximisedBeforeFullscreen = (before & SDL_WINDOW_MAXIMIZED) != 0;
    }
    if (!fullscreen && (before & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        int width = 0;
        int height = 0;
        if (!windowSystemSize(width, height)) {
            SDL_GetWindowSize(window, &width, &height);
        }
        fullscreenLeft = {width, height};
    }
    // SDL gives the window back the size it had by itself, not maximised;
    // the window system's resize brings the Size event.
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        reportError(std::string("cannot change to ") + (fullscreen ? "fullscreen" : "a window") +
                    ": " + SDL_GetError());
        return;
    }
    if (!fullscreen && maximisedBeforeFullscreen) {
        maximisedBeforeFullscreen = false;
        SDL_MaximizeWindow(window);
    }
}

bool SdlPlatform::fullscreen() const {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowSize SdlPlatform::windowedSize() const {
    return windowed;
}

void SdlPlatform::noteWindowedSize() {
    if (window == nullptr || fullscreen()) {
        return;
    }
    const Uint32 state = SDL_GetWindowFlags(window);
    if ((state & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    int width = 0;
    int height = 0;
    if (!windowSystemSize(width, height)) {
        SDL_GetWindowSize(window, &width, &height);
    }
    // Out of fullscreen, SDL tells of a new size before the window manager
    // has given the window its own back: the fullscreen's size is not the
    // player's either.
    if (width == fullscreenLeft.width && height == fullscreenLeft.height) {
        return;
    }
    fullscreenLeft = {};
    // A size the game gave the window itself (at the start, or put back
    // within the cap) is not the player's.
    if (width == sizeAskedFor.width && height == sizeAskedFor.height) {
        sizeAskedFor = {};
        return;
    }
    windowed = {static_cast<int>(std::lround(width / windowScale)),
                static_cast<int>(std::lround(height / windowScale))};
}

double SdlPlatform::pixelScale() const {
    int width = 0;
    int height = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    if (width <= 0 || drawableWidth <= 0) {
        return windowScale;
    }
    return windowScale * drawableWidth / width;
}

// The X server's resource string (what xrdb loads), where the window is on X11.
std::string SdlPlatform::x11Resources() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return "";
    }
    const char* resources = XResourceManagerString(info.info.x11.display);
    return resources != nullptr ? resources : "";
}

void SdlPlatform::openOrCloseController(const SDL_Event& sdlEvent) {
    if (sdlEvent.type == SDL_CONTROLLERDEVICEADDED) {
        // A device SDL cannot open as a gamepad is left alone.
        SDL_GameController* controller = SDL_GameControllerOpen(sdlEvent.cdevice.which);
        if (controller == nullptr) {
            return;
        }
        controllers.push_back(controller);
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // Opened after SDL's own reader: the kernel hands each report to a
        // device's readers in the order they opened it, so SDL has it by the
        // time the watch wakes.
        const char* device = SDL_GameControllerPath(controller);
        const bool watched = device != nullptr && devices.watchInput(device);
        padDevices[id] = watched ? device : "";
        choosePadReading();
        return;
    }
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(*it);
        if (joystick != nullptr && SDL_JoystickInstanceID(joystick) == sdlEvent.cdevice.which) {
            SDL_GameControllerClose(*it);
            controllers.erase(it);
            break;
        }
    }
    const auto pad = padDevices.find(sdlEvent.cdevice.which);
    if (pad == padDevices.end()) {
        return;
    }
    if (!pad->second.empty()) {
        devices.forgetInput(pad->second);
    }
    padDevices.erase(pad);
    choosePadReading();
}

// SDL polls for as long as the devices are not watched, or one open pad
// cannot be.
void SdlPlatform::choosePadReading() {
    const bool unwatchedPad = std::any_of(padDevices.begin(), padDevices.end(),
                                          [](const auto& open) { return open.second.empty(); });
    sdlReadsPads = !devices.running() || unwatchedPad;
    // Over whatever the environment says: the game reads its pads one way.
    SDL_SetHintWithPriority(SDL_HINT_AUTO_UPDATE_JOYSTICKS, sdlReadsPads ? "1" : "0",
                            SDL_HINT_OVERRIDE);
}

void SdlPlatform::takeDeviceNews(const SDL_Event& sdlEvent) {
    const auto news = static_cast<DeviceNews>(sdlEvent.user.code);
    // Taken before SDL looks, so that a change that comes meanwhile is told again.
    devices.taken(news);
    if (news == DeviceNews::FolderChanged) {
        devicesSettleUntil = SDL_GetTicks64() + devicesSettleMilliseconds;
    }
}

// The left stick is the arrows, each way of each axis a key; the left
// trigger is a new round (R) and the right one the best round's replay (V),
// under the shoulders where the holes go, a trigger's one way a pull (SDL
// gives 0 at rest, 32767 pulled in full, and a trigger that is only a button
// one or the other). A stick flicked from one side to the other between two
// readings is let go of the first side, then pushed to the other.
void SdlPlatform::moveAxis(const SDL_ControllerAxisEvent& axis) {
    int Pad::*way = nullptr;
    std::uint64_t lower = 0;
    std::uint64_t higher = 0;
    switch (axis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            way = &Pad::stickX;
            lower = VirtualKey::left;
            higher = VirtualKey::right;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            way = &Pad::stickY;
            lower = VirtualKey::up;
            higher = VirtualKey::down;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            way = &Pad::leftTrigger;
            higher = VirtualKey::r;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            way = &Pad::rightTrigger;
            higher = VirtualKey::v;
            break;
        default: queue.push(Event{Message::Other, 0, 0}); return;
    }
    Pad& pad = pads[axis.which];
    int& pushed = pad.*way;
    const int value = axis.value;
    bool changed = false;
    if (pushed != 0 && (pushed < 0 ? value > -axisReleased : value < axisReleased)) {
        padKey(pad, Event{Message::KeyUp, pushed < 0 ? lower : higher, 0});
        pushed = 0;
        changed = true;
    }
    if (pushed == 0 && ((lower != 0 && value <= -axisPushed) || value >= axisPushed)) {
        pushed = value < 0 ? -1 : 1;
        padKey(pad, Event{Message::KeyDown, pushed < 0 ? lower : higher, 0});
        changed = true;
    }
    if (!changed) {
        queue.push(Event{Message::Other, 0, 0});
    }
}

// A key of a gamepad, queued and remembered while it is held.
void SdlPlatform::padKey(Pad& pad, const Event& event) {
    const auto held = std::find(pad.held.begin(), pad.held.end(), event.wParam);
    if (event.message == Message::KeyDown && held == pad.held.end()) {
        pad.held.push_back(event.wParam);
    } else if (event.message == Message::KeyUp && held != pad.held.end()) {
        pad.held.erase(held);
    }
    queue.push(event);
}

// A gamepad pulled out lets go of what it held.
void SdlPlatform::releasePad(std::int32_t which) {
    const auto pad = pads.find(which);
    if (pad == pads.end()) {
        return;
    }
    for (const std::uint64_t key : pad->second.held) {
        queue.push(Event{Message::KeyUp, key, 0});
    }
    pads.erase(pad);
}

// Everything SDL holds moves to our own queue at every call, so neither
// SDL's queue nor the X connection's backs up behind the game's one event a
// frame. The window system is read once; what SDL reads on the game's
// thread meanwhile is held by the filter, in order, rather than in SDL's
// queue, which drops what comes past its 65,535th event (a backlog of input,
// and the close request behind it). SDL_PollEvent would read the window
// system and look through the whole queue for the end of that reading at
// every call, so that a backlog taken one event at a time costs the square
// of its size.
void SdlPlatform::takeSdlEvents() {
    taking = true;
    SDL_PumpEvents();
    // What the pads sent, and pads come or gone, where SDL does not look by
    // itself.
    if (controllersStarted && !sdlReadsPads) {
        SDL_GameControllerUpdate();
    }
    taking = false;
    takeHeldEvents();
}

// SDL's queue has what was queued before the platform took or waited (the
// posted quit), the joystick's own events and what other threads sent; the
// held events come after them.
void SdlPlatform::takeHeldEvents() {
    constexpr int blockSize = 256;
    SDL_Event block[blockSize];
    int taken = blockSize;
    while (taken == blockSize) {
        taken = SDL_PeepEvents(block, blockSize, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < taken; ++i) {
            enqueue(block[i]);
        }
    }
    std::vector<SDL_Event> events;
    events.swap(heldEvents);
    for (const SDL_Event& sdlEvent : events) {
        enqueue(sdlEvent);
    }
}

int SdlPlatform::holdEvent(void* platform, SDL_Event* event) {
    SdlPlatform& self = *static_cast<SdlPlatform*>(platform);
    if (SDL_ThreadID() != self.gameThread || !self.taking) {
        return 1;
    }
    // SDL's gamepads are made from the joystick's events by a watch of
    // SDL's queue, which sees only what the filter lets in; the end of a
    // poll cycle and the mark are SDL's wait's own.
    const std::uint32_t type = event->type;
    if ((type >= SDL_JOYAXISMOTION && type < SDL_CONTROLLERAXISMOTION) ||
        type == SDL_POLLSENTINEL || type == self.heldMarkType) {
        return 1;
    }
    if (self.heldEvents.empty()) {
        SDL_Event mark{};
        mark.type = self.heldMarkType;
        SDL_PushEvent(&mark);
    }
    self.heldEvents.push_back(*event);
    return 0;
}

bool SdlPlatform::peekEvent(Event& event) {
    takeSdlEvents();
    return queue.pop(event);
}

bool SdlPlatform::waitEvent(Event& event, int timeoutMilliseconds) {
    const std::uint64_t start = SDL_GetTicks64();
    // Each turn takes what SDL has, which reads the pads where it must be
    // asked to: news of the devices wakes the wait but is not an event.
    while (!peekEvent(event)) {
        const std::uint64_t now = SDL_GetTicks64();
        int wait = timeoutMilliseconds;
        if (timeoutMilliseconds >= 0) {
            const std::uint64_t waited = now - start;
            if (waited >= static_cast<std::uint64_t>(timeoutMilliseconds)) {
                return false;
            }
            wait = timeoutMilliseconds - static_cast<int>(waited);
        }
        if (now < devicesSettleUntil) {
            wait = wait < 0 ? devicesSettleStep : std::min(wait, devicesSettleStep);
        }
        SDL_Event sdlEvent;
        taking = true;
        const bool woke = SDL_WaitEventTimeout(&sdlEvent, wait) != 0;
        taking = false;
        if (woke) {
            enqueue(sdlEvent);
        }
    }
    return true;
}

void SdlPlatform::enqueue(const SDL_Event& sdlEvent) {
    if (sdlEvent.type == heldMarkType) {
        return;
    }
    if (sdlEvent.type == deviceNewsType && deviceNewsType != 0) {
        takeDeviceNews(sdlEvent);
        return;
    }
    if (sdlEvent.type == SDL_WINDOWEVENT && sdlEvent.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        if (!keepWithinLargestSize()) {
            noteWindowedSize();
        }
    }
    if (sdlEvent.type == SDL_CONTROLLERDEVICEADDED ||
        sdlEvent.type == SDL_CONTROLLERDEVICEREMOVED) {
        openOrCloseController(sdlEvent);
    }
    if (sdlEvent.type == SDL_CONTROLLERDEVICEREMOVED) {
        releasePad(sdlEvent.cdevice.which);
    }
    if (sdlEvent.type == SDL_CONTROLLERAXISMOTION) {
        moveAxis(sdlEvent.caxis);
        return;
    }
    // SDL takes a fullscreen's size when it asks for it, and a window manager
    // that carries it out later brings SDL no new size to tell: the window's
    // next news (moved, exposed) then brings the size the server has.
    if (sdlEvent.type == SDL_WINDOWEVENT && sdlEvent.window.event != SDL_WINDOWEVENT_SIZE_CHANGED &&
        window != nullptr) {
        const std::uint32_t size = drawableSize();
        if (size != sizeGiven) {
            sizeGiven = size;
            queue.push(Event{Message::Size, 0, size}, false);
        }
    }
    const Event event = translate(sdlEvent);
    if ((sdlEvent.type == SDL_CONTROLLERBUTTONDOWN || sdlEvent.type == SDL_CONTROLLERBUTTONUP) &&
        event.message != Message::Other) {
        padKey(pads[sdlEvent.cbutton.which], event);
        return;
    }
    const bool keyRepeat = sdlEvent.type == SDL_KEYDOWN && sdlEvent.key.repeat != 0;
    queue.push(event, keyRepeat);
}

Event SdlPlatform::translate(const SDL_Event& sdlEvent) {
    switch (sdlEvent.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return Event{sdlEvent.type == SDL_KEYDOWN ? Message::KeyDown : Message::KeyUp,
                         virtualKeyOf(sdlEvent.key.keysym.sym), keyFlags(sdlEvent.key)};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::uint64_t key =
                virtualKeyOf(static_cast<SDL_GameControllerButton>(sdlEvent.cbutton.button));
            if (key == 0) {
                return Event{Message::Other, 0, 0};
            }
            return Event{
                sdlEvent.type == SDL_CONTROLLERBUTTONDOWN ? Message::KeyDown : Message::KeyUp, key,
                0};
        }
        case SDL_MOUSEMOTION:
            return Event{Message::MouseMove, 0, packPosition(sdlEvent.motion.x, sdlEvent.motion.y)};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return Event{buttonMessage(sdlEvent.button), 0,
                         packPosition(sdlEvent.button.x, sdlEvent.button.y)};
        case SDL_QUIT:
            return Event{Message::CloseRequest, 0, 0};
        case SDL_WINDOWEVENT:
            switch (sdlEvent.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Event{Message::CloseRequest, 0, 0};
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    return Event{Message::Paint, 0, 0};
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // A size above the cap still comes while the window is
                    // being put back: the viewport stays within the cap.
                    if (window != nullptr) {
                        sizeGiven = drawableSize();
                        return Event{Message::Size, 0, sizeGiven};
                    }
                    return Event{Message::Size, 0,
                                 cappedSize(sdlEvent.window.data1, sdlEvent.window.data2)};
                }
                default:
                    return Event{Message::Other, 0, 0};
            }
        default:
            if (sdlEvent.type == quitEventType) {
                return Event{Message::Quit, static_cast<std::uint64_t>(sdlEvent.user.code), 0};
            }
            return Event{Message::Other, 0, 0};
    }
}

long SdlPlatform::dispatchEvent(const Event& event) {
    return procedure(procedureContext, event);
}

long SdlPlatform::defaultHandling(const Event& event) {
    if (event.message == Message::CloseRequest) {
        return procedure(procedureContext, Event{Message::Close, 0, 0});
    }
    return 0;
}

void SdlPlatform::postQuit(int exitCode) {
    // From here on the game ends with exitCode. SDL turns a termination
    // signal into a close request until it stops, and then puts the default
    // action back, which would end the game with the signal's status:
    // a signal that comes now changes nothing.
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    // The quit is taken ahead of whatever input is still queued.
    SDL_Event quit{};
    quit.type = quitEventType;
    quit.user.code = exitCode;
    SDL_PushEvent(&quit);
}

// Only our own queue: what the window system has sent since the last take
// came after it.
void SdlPlatform::dropPlayerInput() {
    queue.dropPlayerInput();
}

DeviceContext SdlPlatform::deviceContext() {
    return window;
}

RenderContext SdlPlatform::createRenderContext(DeviceContext surface) {
    SDL_GLContext context = SDL_GL_CreateContext(static_cast<SDL_Window*>(surface));
    if (context == nullptr) {
        fail(std::string("cannot create the OpenGL context: ") + SDL_GetError());
        return nullptr;
    }
    liveContext = context;
    return context;
}

bool SdlPlatform::makeCurrent(DeviceContext surface, RenderContext context) {
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(surface), context) != 0) {
        return fail(std::string("cannot make the OpenGL context current: ") + SDL_GetError());
    }
    if (context != nullptr) {
        // The game paces its own frames; where there is no vertical sync to
        // turn off, SDL says so and nothing changes.
        SDL_GL_SetSwapInterval(0);
        if (!presentChosen) {
            presentChosen = true;
            // The variable is for tests and for a driver whose copies are
            // wrong: every frame is then drawn whole and swapped.
            if (!environmentNames("QUINDLE_FULL_REDRAW")) {
                subBufferCopy.find();
            }
        }
    }
    return true;
}

void SdlPlatform::deleteRenderContext(RenderContext context) {
    if (context == liveContext) {
        liveContext = nullptr;
    }
    SDL_GL_DeleteContext(context);
}

namespace {

// Whether the current context's back buffer has the pixel: a read outside it
// leaves the memory as it was, whatever the mark.
bool backBufferHas(int x, int y) {
    if (x < 0 || y < 0) {
        return false;
    }
    constexpr unsigned char marks[] = {0x00, 0xFF};
    for (const unsigned char mark : marks) {
        unsigned char pixel[4] = {mark, mark, mark, mark};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        for (const unsigned char channel : pixel) {
            if (channel != mark) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void SdlPlatform::swapBuffers(DeviceContext surface) {
    auto* sdlWindow = static_cast<SDL_Window*>(surface);
    if (!subBufferCopy.found() || liveContext == nullptr) {
        SDL_GL_SwapWindow(sdlWindow);
    } else {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(sdlWindow, &width, &height);
        copyOrSwap(sdlWindow, PixelBox{0, 0, width, height}, true);
    }
    startControllers();
}

// Gamepads are welcome, never needed: without SDL's controller support the
// game plays as before. SDL's look for them (some milliseconds) comes once
// the first frame is on screen; those already plugged in come as added
// devices, as later ones do.
void SdlPlatform::startControllers() {
    if (controllersTried) {
        return;
    }
    controllersTried = true;
    controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // SDL left to itself wakes its wait every 3 s to look for new pads, and
    // polls its queue every 1 ms while one is plugged in. Where the devices'
    // folder can be watched, the watch wakes the wait instead, and SDL reads
    // the pads only when asked; elsewhere it goes on as it would.
    if (controllersStarted) {
        const std::uint32_t newsType = deviceNewsType;
        devices.start(inputDevicesFolder, [newsType](DeviceNews news) {
            SDL_Event told{};
            told.type = newsType;
            told.user.code = static_cast<Sint32>(news);
            if (SDL_PushEvent(&told) == 1) {
                return true;
            }
            // The error text SDL keeps for this thread, which it did not make.
            SDL_TLSCleanup();
            return false;
        });
        choosePadReading();
    }
}

bool SdlPlatform::presentsBoxes() {
    return subBufferCopy.found() && backBufferShown;
}

void SdlPlatform::presentBox(DeviceContext surface, const PixelBox& box) {
    // Without a context (the window is closing) there is nothing new to show.
    if (!subBufferCopy.found() || liveContext == nullptr || box.empty()) {
        return;
    }
    copyOrSwap(static_cast<SDL_Window*>(surface), box, false);
}

// The renderer learns a new window size only from a swap: a copy reaching
// past the back buffer it still has is refused by the X server, which ends
// the program. Between a resize and the next swap the sizes differ.
void SdlPlatform::copyOrSwap(SDL_Window* surface, const PixelBox& box, bool whole) {
    const int right = box.x + box.width;
    const int top = box.y + box.height;
    const bool fits = whole ? backBufferHas(right - 1, top - 1) && !backBufferHas(right, top - 1) &&
                                  !backBufferHas(right - 1, top)
                            : backBufferHas(right - 1, top - 1);
    if (fits) {
        subBufferCopy.present(box);
        backBufferShown = backBufferShown || whole;
        return;
    }
    SDL_GL_SwapWindow(surface);
    backBufferShown = false;
    queue.push(Event{Message::Paint, 0, 0}, false);
}

bool SdlPlatform::drawableFits() {
    if (window == nullptr) {
        return true;
    }
    int width = 0;
    int height = 0;
    if (!windowSystemSize(width, height)) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
    if (width <= largestWidth && height <= largestHeight) {
        return true;
    }
    sizeAskedFor = {std::min(width, largestWidth), std::min(height, largestHeight)};
    SDL_SetWindowSize(window, sizeAskedFor.width, sizeAskedFor.height);
    return false;
}

namespace {

// Set by the error handler while windowManagerRuns asks about a window that
// may be gone.
bool askedAboutAGoneWindow = false;

int noteGoneWindow(Display*, XErrorEvent*) {
    askedAboutAGoneWindow = true;
    return 0;
}

// The window that the property of the window names, or 0.
::Window namedWindow(Display* display, ::Window of, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &value) == Success &&
        value != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
        named = *reinterpret_cast<::Window*>(value);
    }
    if (value != nullptr) {
        XFree(value);
    }
    return named;
}

}  // namespace

// A window manager that follows the desktops' common rules names a window of
// its own on the root window, which names itself; a manager that has gone
// may leave the root's name behind, for a window that is gone too.
bool SdlPlatform::windowManagerRuns() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* const display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window manager = namedWindow(display, DefaultRootWindow(display), check);
    if (manager == 0) {
        return false;
    }
    XSync(display, False);
    askedAboutAGoneWindow = false;
    const auto previous = XSetErrorHandler(noteGoneWindow);
    const ::Window named = namedWindow(display, manager, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !askedAboutAGoneWindow && named == manager;
}

// SDL learns of a new size only when it reads the window system's event, up
// to a frame later; the renderer asks the X server itself when it next draws.
// One round trip to the server gives the size the renderer will take.
bool SdlPlatform::windowSystemSize(int& width, int& height) const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int xWidth = 0;
    unsigned int xHeight = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &xWidth, &xHeight,
                     &border, &depth) == 0) {
        return false;
    }
    width = static_cast<int>(std::min<unsigned int>(xWidth, 65535));
    height = static_cast<int>(std::min<unsigned int>(xHeight, 65535));
    return true;
}

std::int64_t SdlPlatform::counterFrequency() {
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

std::int64_t SdlPlatform::counter() {
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

void SdlPlatform::sleepTicks(std::int64_t ticks) {
    const std::int64_t frequency = counterFrequency();
    if (ticks <= 0 || frequency <= 0) {
        return;
    }
    std::this_thread::sleep_for(
        std::chrono::duration<double>(static_cast<double>(ticks) / static_cast<double>(frequency)));
}

namespace {

// Posted by a termination signal that comes while a box is up, and by the
// box's end.
sem_t boxWatch;
volatile std::sig_atomic_t terminatedDuringBox = 0;

void onTerminationDuringBox(int) {
    terminatedDuringBox = 1;
    sem_post(&boxWatch);
}

// The processes that are copies of this program started by it, but not
// another program: SDL shows its box in one and waits for it to end.
void endBoxProcesses() {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        return;
    }
    DIR* const processes = opendir("/proc");
    if (processes == nullptr) {
        return;
    }
    const pid_t us = getpid();
    while (const dirent* entry = readdir(processes)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') {
            continue;
        }
        const std::string folder = std::string("/proc/") + entry->d_name;
        std::ifstream statFile(folder + "/stat");
        std::string stat;
        std::getline(statFile, stat);
        // The parent's id is the second field after the name in brackets,
        // which may hold anything.
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) {
            continue;
        }
        char state = 0;
        long parent = 0;
        if (std::sscanf(stat.c_str() + nameEnd + 1, " %c %ld", &state, &parent) != 2 ||
            parent != us) {
            continue;
        }
        char program[4096] = {};
        if (readlink((folder + "/exe").c_str(), program, sizeof program - 1) > 0 &&
            std::strcmp(program, self) == 0) {
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
    closedir(processes);
}

}  // namespace

void SdlPlatform::messageBox(const std::string& text, const std::string& caption) {
    // SDL waits for its box whatever signal comes, and its own handler only
    // queues a quit for later: while the box is up, a termination signal
    // ends the box and is then a close request, as at any other time.
    sem_init(&boxWatch, 0, 0);
    terminatedDuringBox = 0;
    struct sigaction during {};
    during.sa_handler = onTerminationDuringBox;
    sigemptyset(&during.sa_mask);
    struct sigaction beforeTerm {};
    struct sigaction beforeInt {};
    sigaction(SIGTERM, &during, &beforeTerm);
    sigaction(SIGINT, &during, &beforeInt);
    std::thread watcher([] {
        while (sem_wait(&boxWatch) != 0 && errno == EINTR) {
        }
        if (terminatedDuringBox != 0) {
            endBoxProcesses();
        }
    });
    // A box of the game's window: the window manager keeps it over the
    // window and SDL centres it there.
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(),
                                                text.c_str(), window) == 0;
    if (terminatedDuringBox == 0) {
        sem_post(&boxWatch);
    }
    watcher.join();
    sigaction(SIGTERM, &beforeTerm, nullptr);
    sigaction(SIGINT, &beforeInt, nullptr);
    sem_destroy(&boxWatch);
    if (terminatedDuringBox != 0) {
        SDL_Event terminate{};
        terminate.type = SDL_QUIT;
        SDL_PushEvent(&terminate);
    } else if (!shown) {
        std::cerr << caption << ": " << text << '\n';
    }
}
