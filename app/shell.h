#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/settings.h"
#include "platform/platform.h"

// The longest the loop waits for an event while the game is still and a
// change of its own is due (a notice or the hint going): it is then drawn
// within this of its time. With nothing due, the wait has no end but the
// next event; a termination request is one.
constexpr int longestWaitMilliseconds = 250;
// How long the game is still, with no event, before the loop lets it rest
// (its audio device closed).
constexpr int restAfterMilliseconds = 3000;

// The name the shell registers its window class under.
constexpr const char* windowClassName = "MyClass";

// The game's window as the kept settings have it: "Quindle Golf" at
// (100, 100), resizable, double-buffered with 32 colour and 16 depth bits,
// with the game's icon; the kept size and fullscreen, or at the first run
// (no settings) 400 × 400 in a window.
WindowSpec gameWindowSpec(const Settings& kept = Settings{});
// The same with its icon already drawn.
WindowSpec gameWindowSpec(const Settings& kept, RgbaPicture icon);

// The whole program on the given platform: opens the window, sets up the
// game, runs the loop until the quit event and returns the exit status.
int runShell(Platform& platform, Game& game);

// The window procedure. The context is the Game that the key, mouse and
// paint events go to; without one (null) they are dropped.
long windowProc(void* context, const Event& event);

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
