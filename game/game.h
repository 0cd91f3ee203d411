#pragma once

#include <cstdint>

#include "platform/event.h"

class Scene;

// Whether the game needs frames, as the loop's wait asks it.
struct Stillness {
    // A frame now would change nothing.
    bool still = false;
    // Counter ticks from now until the picture next changes with time alone;
    // negative when nothing is due.
    std::int64_t ticksUntilChange = -1;
    // The game holds what it lets go of once it has been still a while (its
    // audio device): the loop's wait ends then, to call rest.
    bool mayRest = false;
};

// The game as the shell drives it: the shell owns the window and the loop,
// and calls these from them, one way. GolfGame (game/golf_game.h) is the game.
class Game {
public:
    virtual ~Game() = default;

    // Called once with the empty scene, after the window and its OpenGL
    // context exist; 1 means the game must not run.
    virtual int setup(Scene& scene) = 0;
    // One frame; true when it reported an OpenGL error. The loop goes on
    // either way.
    virtual bool frame(Scene& scene) = 0;
    // Key events: the message and the virtual-key code.
    virtual void key(Message message, std::uint64_t virtualKey) = 0;
    // Mouse events: the message and the client coordinates, y down.
    virtual void mouse(Message message, int x, int y) = 0;
    // Whether the loop may wait for an event instead of pacing a frame.
    virtual Stillness still(Scene& scene) = 0;
    // The game has been still, with no event, for the loop's rest time: it
    // lets go of what only playing needs. Called from the loop's wait, never
    // between two frames that animate.
    virtual void rest() = 0;
    // The window system asks for the window to be drawn again (Paint).
    virtual void repaint() = 0;
    // Whether the player's events reach the game while the ball moves; the
    // shell drops them otherwise, but a close request, which it keeps.
    virtual bool takesEventsWhileMoving() = 0;
    // Escape went down: whether the game quits now.
    virtual bool escape() = 0;
};
