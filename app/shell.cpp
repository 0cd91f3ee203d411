#include "app/shell.h"

#include <algorithm>
#include <future>
#include <utility>

#include <GL/gl.h>
#include <GL/glu.h>

#include "app/icon.h"
#include "game/process_state.h"
#include "game/settings.h"
#include "physics/scene.h"
#include "platform/error_message.h"
#include "platform/shown_text.h"

namespace {

// The pacing sleeps until this long before the frame is due and reads the
// counter for the rest: a sleep can end late by a good part of this.
constexpr double wakeMarginSeconds = 0.0002;

constexpr int framesPerSecond = 60;

constexpr int windowIconSide = 64;  // pixels

// The window's size at the first run, in the desktop's logical units.
constexpr int firstWindowSide = 400;

int failStart(const char* what, const Platform& platform) {
    reportError(std::string(what) + ": " + shownText(platform.lastError()));
    return 1;
}

long onCreate() {
    deviceContext = platform().deviceContext();
    renderContext = platform().createRenderContext(deviceContext);
    if (renderContext == nullptr || !platform().makeCurrent(deviceContext, renderContext)) {
        return -1;
    }
    return 0;
}

// The resize rule: the whole drawable is the viewport, seen through a
// 45-degree perspective; a height of 0 (a minimised window) counts as 1.
long onSize(std::uint32_t size) {
    const unsigned width = lowWord(size);
    unsigned height = highWord(size);
    if (height == 0) {
        height = 1;
    }
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height),
                   static_cast<double>(0.1f), 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return 0;
}

// The window and its device context stay until the process ends; only the
// rendering context goes. A second close before the quit is taken finds no
// context left to delete.
long onClose() {
    if (renderContext != nullptr) {
        // The window as the settings keep it, the others as they are.
        const WindowSize size = platform().windowedSize();
        const bool fullscreen = platform().fullscreen();
        changeSettings("the window's size", [size, fullscreen](Settings& settings) {
            settings.windowWidth = size.width;
            settings.windowHeight = size.height;
            settings.fullscreen = fullscreen;
        });
    }
    platform().makeCurrent(deviceContext, nullptr);
    if (renderContext != nullptr) {
        platform().deleteRenderContext(renderContext);
        renderContext = nullptr;
    }
    platform().postQuit(0);
    return 0;
}

// Whether the loop may wait for its event: the game is still, and no change
// of its own is due within the longest wait.
bool mayWait(const Stillness& game) {
    const std::int64_t longestWait = counterFrequency * longestWaitMilliseconds / 1000;
    return game.still && (game.ticksUntilChange < 0 || game.ticksUntilChange > longestWait);
}

// How long that wait lasts at most, milliseconds; negative for no end: a
// change that is due ends it within the longest wait, and a game that may
// rest, once it has been quiet (still, with no event) for the rest time.
int waitTimeout(const Stillness& game, std::int64_t quietTicks) {
    int timeout = game.ticksUntilChange >= 0 ? longestWaitMilliseconds : -1;
    if (game.mayRest) {
        const std::int64_t left = restAfterMilliseconds - quietTicks * 1000 / counterFrequency;
        const int untilRest = static_cast<int>(std::max<std::int64_t>(left, 0));
        timeout = timeout < 0 ? untilRest : std::min(timeout, untilRest);
    }
    return timeout;
}

// The wait of a still game for its event, which also lets the game rest once
// it has been quiet (still, with no event taken) for the rest time: from the
// counter reading quietSince, which the wait starts when it is negative.
bool waitForEvent(Platform& platform, Game& game, const Stillness& stillness,
                  std::int64_t& quietSince, Event& event) {
    if (quietSince < 0) {
        quietSince = platform.counter();
    }
    const bool taken =
        platform.waitEvent(event, waitTimeout(stillness, platform.counter() - quietSince));
    if (taken) {
        quietSince = -1;
    } else if (stillness.mayRest &&
               platform.counter() - quietSince >= counterFrequency * restAfterMilliseconds / 1000) {
        // A game that cannot rest yet (a sound still plays) is asked again
        // after as long.
        game.rest();
        quietSince = platform.counter();
    }
    return taken;
}

}  // namespace

WindowSpec gameWindowSpec(const Settings& kept) {
    return gameWindowSpec(kept, drawIcon(windowIconSide));
}

WindowSpec gameWindowSpec(const Settings& kept, RgbaPicture icon) {
    const bool sizeKept = kept.windowWidth > 0 && kept.windowHeight > 0;
    const PixelFormat pixelFormat{true, 32, 16};
    WindowSpec spec{windowClassName,
                    "Quindle Golf",
                    100,
                    100,
                    sizeKept ? kept.windowWidth : firstWindowSide,
                    sizeKept ? kept.windowHeight : firstWindowSide,
                    true,
                    pixelFormat};
    spec.icon = std::move(icon);
    spec.fullscreen = kept.fullscreen;
    spec.smallestSide = smallestKeptSide;
    return spec;
}

int runShell(Platform& platform, Game& game) {
    setPlatform(platform);
    Scene scene;

    // The icon's some milliseconds of arithmetic are done while the window
    // system starts, which mostly waits.
    std::future<RgbaPicture> icon = std::async(std::launch::async, drawIcon, windowIconSide);
    if (!platform.registerWindowClass(WindowClass{windowClassName, windowProc, &game})) {
        return failStart("cannot start the window system", platform);
    }
    // The window opens as the last run left it; the platform caps the size.
    if (!platform.createWindow(gameWindowSpec(keptSettings(), icon.get()))) {
        return failStart("cannot open the window", platform);
    }
    if (game.setup(scene) == 1) {
        return 1;
    }

    // A close request or an Escape sent while the ball moves, carried out in
    // the first frame that finds it at rest: every other input of that time
    // is dropped, taken or still queued.
    bool closeKept = false;
    bool escapeKept = false;
    // The counter reading since which the game has been still with no event
    // taken; negative while it is not.
    std::int64_t quietSince = -1;
    // The first frame is due at once: nothing is on screen to pace it from.
    bool firstFrame = true;
    for (;;) {
        // While nothing can change, the iteration waits for its event; the
        // frame that follows paces as ever, so after a long wait it comes at
        // once and catches nothing up.
        Event event{};
        const Stillness stillness = game.still(scene);
        const bool waits = mayWait(stillness);
        if (!waits) {
            quietSince = -1;
        }
        const bool taken = waits ? waitForEvent(platform, game, stillness, quietSince, event)
                                 : platform.peekEvent(event);
        if (taken && event.message == Message::Quit) {
            return static_cast<int>(event.wParam);
        }
        // A new size or a lost picture is the window system's, not the
        // player's: the window procedure has it before the frame, moving
        // ball or not, so that this frame draws at the window's size.
        bool playerInput = taken && !fromWindowSystem(event);
        if (taken && !playerInput) {
            platform.dispatchEvent(event);
        }
        const bool movedBefore = ballMoving;
        if (firstFrame) {
            lastFrameCounter = platform.counter();
            firstFrame = false;
        } else {
            paceFrame(framesPerSecond);
        }
        game.frame(scene);
        // An event taken while the ball moved, in the frame that finds it at
        // rest too, was sent while it moved.
        if ((ballMoving || movedBefore) && !game.takesEventsWhileMoving()) {
            closeKept = closeKept || (playerInput && asksToClose(event));
            escapeKept = escapeKept || (playerInput && isEscape(event));
            playerInput = false;
            if (ballMoving) {
                continue;
            }
            // Just come to rest: what the player sent while it moved and is
            // still queued is not for the stroke to come either.
            platform.dropPlayerInput();
        }
        if (closeKept) {
            closeKept = false;
            escapeKept = false;
            platform.dispatchEvent(Event{Message::CloseRequest, 0, 0});
        } else if (escapeKept) {
            escapeKept = false;
            platform.dispatchEvent(Event{Message::KeyDown, VirtualKey::escape, 0});
        }
        if (playerInput) {
            platform.dispatchEvent(event);
        }
    }
}

bool fromWindowSystem(const Event& event) {
    return event.message == Message::Size || event.message == Message::Paint;
}

bool asksToClose(const Event& event) {
    return event.message == Message::CloseRequest;
}

bool isEscape(const Event& event) {
    return event.message == Message::KeyDown && event.wParam == VirtualKey::escape &&
           (event.lParam & KeyFlag::keyRepeat) == 0;
}

namespace {

// F11, or Enter with Alt held, going down: the window covers the desktop or
// goes back to its size before.
bool togglesFullscreen(const Event& event) {
    if (event.message != Message::KeyDown || (event.lParam & KeyFlag::keyRepeat) != 0) {
        return false;
    }
    return event.wParam == VirtualKey::f11 ||
           (event.wParam == VirtualKey::enter && (event.lParam & KeyFlag::altHeld) != 0);
}

}  // namespace

long windowProc(void* context, const Event& event) {
    Game* const game = static_cast<Game*>(context);
    switch (event.message) {
        case Message::Create:
            return onCreate();
        case Message::Size:
            return onSize(event.lParam);
        case Message::Close:
            return onClose();
        case Message::KeyDown:
            if (event.wParam == VirtualKey::escape) {
                // Escape closes, as the window manager's close button does,
                // once the game agrees; a held Escape is one press.
                if (isEscape(event) && (game == nullptr || game->escape())) {
                    return platform().defaultHandling(Event{Message::CloseRequest, 0, 0});
                }
                return 0;
            }
            if (togglesFullscreen(event)) {
                platform().setFullscreen(!platform().fullscreen());
            }
            if (game != nullptr) {
                game->key(event.message, event.wParam);
            }
            return 0;
        case Message::KeyUp:
            if (game != nullptr) {
                game->key(event.message, event.wParam);
            }
            return 0;
        case Message::MouseMove:
        case Message::LeftButtonDown:
        case Message::LeftButtonUp:
        case Message::RightButtonDown:
        case Message::RightButtonUp:
            if (game != nullptr) {
                game->mouse(event.message, signedLowWord(event.lParam),
                            signedHighWord(event.lParam));
            }
            return 0;
        case Message::Paint:
            if (game != nullptr) {
                game->repaint();
            }
            return platform().defaultHandling(event);
        default:
            return platform().defaultHandling(event);
    }
}

void paceFrame(int fps) {
    const std::int64_t ticksPerFrame = counterFrequency / fps;
    const auto wakeMargin =
        static_cast<std::int64_t>(static_cast<double>(counterFrequency) * wakeMarginSeconds);
    std::int64_t now = platform().counter();
    while (now - lastFrameCounter < ticksPerFrame) {
        const std::int64_t untilDue = ticksPerFrame - (now - lastFrameCounter);
        if (untilDue > wakeMargin) {
            platform().sleepTicks(untilDue - wakeMargin);
        }
        now = platform().counter();
    }
    lastFrameCounter = now;
}
