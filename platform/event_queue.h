#pragma once

#include <cstddef>
#include <deque>

#include "platform/event.h"

// Whether the event is the player's input that a platform's dropPlayerInput
// drops: a key, a button or a pointer move, but an Escape going down (a
// request to close, kept as a close request is).
bool isDroppableInput(const Event& event);

// The platform's own queue between the window system and the game, which
// takes one event a frame. Everything the window system has queued is moved
// here at every iteration, so nothing backs up below it, and the queue
// stays small whatever the input rate:
// - consecutive pointer moves collapse into the latest one; a button press
//   or release between them keeps its place, so the move that follows a
//   press carries the pointer's position as it is now;
// - a close request is taken ahead of everything queued, and several count
//   as one; a posted quit is taken ahead even of that;
// - a paint asked for while another waits adds nothing;
// - when the queue is full, the oldest pointer move, key repeat or other
//   window news is shed; failing those, the oldest key event. Button
//   presses and releases, paints and sizes are never shed: only when nothing else
//   is queued does the queue grow past its size, up to a hard limit (eight
//   times the size) at which a new event is refused.
class EventQueue {
public:
    static constexpr std::size_t defaultCapacity = 32;

    explicit EventQueue(std::size_t capacity = defaultCapacity);

    // Appends an event by the rules above; keyRepeat marks a key-down that
    // the window system repeats while the key is held. A CloseRequest or a
    // Quit goes ahead of the queue.
    void push(const Event& event, bool keyRepeat = false);
    // Takes the next event: the quit, then a close request, then the oldest
    // queued event. False when there is none.
    bool pop(Event& event);

    // Removes every queued event that isDroppableInput.
    void dropPlayerInput();

    bool empty() const;
    // Queued events, a pending close request or quit not counted.
    std::size_t size() const;
    std::size_t capacity() const;

private:
    struct Entry {
        Event event;
        bool sheddable;  // a pointer move, a key repeat or other news
    };

    void shedOne();

    std::size_t limit;
    std::deque<Entry> entries;
    bool closeRequested = false;
    bool quitPosted = false;
    Event quit{};
};
