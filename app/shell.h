#pragma once

#include <cstdint>
#include <functional>

#include "platform/platform.h"

class Scene;

// The ways the shell reaches the game.
struct GameHooks {
    // Called once with the empty scene; 1 means the game must not run.
    std::function<int(Scene&)> setup;
    // One frame; its result is ignored.
    std::function<bool(Scene&)> frame;
    // Key events: the message and the virtual-key code.
    std::function<void(Message, std::uint64_t)> key;
    // Mouse events: the message and the client coordinates.
    std::function<void(Message, int, int)> mouse;
    // Whether a frame now would change nothing, so that the loop may wait
    // for an event instead of pacing; without it every iteration paces.
    std::function<bool(Scene&)> still;
    // The window system asks for the window to be drawn again (Paint).
    std::function<void()> repaint;
    // Whether the game takes events while the ball moves (a replay being
    // watched stops at any key); without it, it takes none.
    std::function<bool()> takesEventsWhileMoving;
    // Escape went down: whether the game quits now; without it, it does.
    std::function<bool()> escape;
};

// The longest the loop waits for an event while the game is still: a
// termination request is then seen at once all the same.
constexpr int longestWaitMilliseconds = 250;

// The whole program on the given platform: opens the window, sets up the
// game, runs the loop until the quit event and returns the exit status.
int runShell(Platform& platform, const GameHooks& game);

// The window procedure.
long windowProc(const Event& event);

// A new size or a lost picture: told to the window procedure at once, while
// the ball moves too, unlike the player's input, which waits for the ball.
bool fromWindowSystem(const Event& event);

// A close request: the window manager's close button or a termination signal.
bool asksToClose(const Event& event);

// The Escape key going down, not repeated: the game's hook decides whether it
// quits.
bool isEscape(const Event& event);

// Returns once a frame's worth of counter ticks has passed since the
// previous wait ended (or since setup ended). Sleeps for most of the wait.
void paceFrame(int fps);
