/*
 * Pushes lists of window events into an EventQueue and checks which come out, in what order, and
 * how many it holds under load. Small builders pack coordinates or key codes into an event. Once a
 * list is pushed, drain empties the queue through describe, which turns each event into a short
 * string, so a failure reads as two lists of words. The table cases each get a fresh queue, while
 * the flood test keeps one queue throughout, so its later checks start from what the earlier
 * pushes left.
 */
#include "platform/event_queue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One pushed event; repeat marks a held key's repeated key-down.
struct Push {
    Event event;
    // The builders that leave this out of their braces get false, so an event counts as a repeat
    // only where a test says so.
    bool repeat = false;
};

// The words are signed because a pointer can be left of or above the window, as in the case that
// expects "move 3 -4".
Push move(int x, int y) {
    return {Event{Message::MouseMove, 0, packSignedWords(x, y)}};
}
Push press(int x, int y) {
    return {Event{Message::LeftButtonDown, 0, packSignedWords(x, y)}};
}
Push release(int x, int y) {
    return {Event{Message::LeftButtonUp, 0, packSignedWords(x, y)}};
}
Push keyDown(std::uint64_t code, bool repeat = false) {
    return {Event{Message::KeyDown, code, 0}, repeat};
}
Push keyUp(std::uint64_t code) {
    return {Event{Message::KeyUp, code, 0}};
}
// Packed unsigned, yet describe reads it back signed; the sizes used here are small enough to come
// out the same either way.
Push size(unsigned width, unsigned height) {
    return {Event{Message::Size, 0, packWords(width, height)}};
}
Push plain(Message message) {
    return {Event{message, 0, 0}};
}

// Key codes and the quit's number come from wParam, positions and sizes from lParam. A message
// without a case of its own, such as a right button press, becomes "other".
std::string describe(const Event& event) {
    const std::string at = " " + std::to_string(signedLowWord(event.lParam)) + " " +
                           std::to_string(signedHighWord(event.lParam));
    switch (event.message) {
        case Message::MouseMove: return "move" + at;
        case Message::LeftButtonDown: return "press" + at;
        case Message::LeftButtonUp: return "release" + at;
        case Message::KeyDown: return "down " + std::to_string(event.wParam);
        case Message::KeyUp: return "up " + std::to_string(event.wParam);
        case Message::Size: return "size" + at;
        case Message::CloseRequest: return "close";
        case Message::Quit: return "quit " + std::to_string(event.wParam);
        case Message::Paint: return "paint";
        default: return "other";
    }
}

// Takes events until pop returns false, so the queue is empty afterwards and a second call would
// give an empty list.
std::vector<std::string> drain(EventQueue& queue) {
    std::vector<std::string> taken;
    Event event{};
    while (queue.pop(event)) {
        taken.push_back(describe(event));
    }
    return taken;
}

TEST(EventQueueTest, CollapsesMovesPutsClosesFirstAndShedsWhatCanGoWhenFull) {
    struct Case {
        const char* name;
        // With 32 places no list here fills the queue, so those cases show collapsing and order
        // alone; sizes of 2 to 4 force it to choose what to shed.
        std::size_t capacity;
        std::vector<Push> pushes;
        std::vector<std::string> taken;
    };
    // The expected strings spell this code out as 37.
    const std::uint64_t left = VirtualKey::left;
    // In the case with 4 places, seven events are pushed and three must go: the move and two of
    // the three repeats. The first key press, the click, one repeat and the key release remain. In
    // the case with 3 places and five events, both events of the left key go, which leaves the two
    // button events and key 65.
    const Case cases[] = {
        {"a run of moves is the latest one", 32,
         {move(1, 1), move(2, 2), move(3, -4)},
         {"move 3 -4"}},
        {"a press, its first move and the release keep their order", 32,
         {move(1, 1), move(2, 2), press(2, 2), move(2, 5), move(2, -30), release(2, -30),
          move(9, 9)},
         {"move 2 2", "press 2 2", "move 2 -30", "release 2 -30", "move 9 9"}},
        {"keys break a run of moves", 32,
         {move(1, 1), keyDown(left), move(2, 2), move(3, 3), keyUp(left)},
         {"move 1 1", "down 37", "move 3 3", "up 37"}},
        {"a close request goes ahead, and several are one", 32,
         {keyDown(left), plain(Message::CloseRequest), keyUp(left), plain(Message::CloseRequest)},
         {"close", "down 37", "up 37"}},
        {"the quit goes ahead of a close and of the input", 32,
         {press(1, 1), plain(Message::CloseRequest), {Event{Message::Quit, 7, 0}}},
         {"quit 7", "close", "press 1 1"}},
        {"a run of sizes is the latest one", 32,
         {size(400, 400), size(500, 300), size(640, 480)},
         {"size 640 480"}},
        {"full: the oldest key repeats and moves go first", 4,
         {keyDown(left), keyDown(left, true), move(1, 1), press(1, 1), keyDown(left, true),
          keyDown(left, true), keyUp(left)},
         {"down 37", "press 1 1", "down 37", "up 37"}},
        {"full of keys and buttons: the oldest key goes, never a button", 3,
         {keyDown(left), press(1, 1), keyUp(left), release(1, 1), keyDown(0x41)},
         {"press 1 1", "release 1 1", "down 65"}},
        {"full: other events go before keys and paints", 3,
         {keyDown(left), plain(Message::Paint), plain(Message::Other), keyUp(left)},
         {"down 37", "paint", "up 37"}},
        {"a paint waiting covers the paints asked for after it", 32,
         {plain(Message::Paint), keyDown(left), plain(Message::Paint)},
         {"paint", "down 37"}},
        {"nothing but buttons: held past the size", 2,
         {press(1, 1), release(1, 1), press(2, 2), release(2, 2)},
         {"press 1 1", "release 1 1", "press 2 2", "release 2 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventQueue queue(c.capacity);
        for (const Push& push : c.pushes) {
            queue.push(push.event, push.repeat);
        }
        // Compares the whole list, so a lost event, an extra one or a changed order each fail.
        EXPECT_EQ(drain(queue), c.taken);
        EXPECT_TRUE(queue.empty());
    }
}

// What stays when the ball comes to rest: the window system's events and the
// requests to close; the keys, buttons and moves sent while it moved go.
TEST(EventQueueTest, DroppingThePlayersInputKeepsTheWindowsEventsAndTheCloses) {
    EventQueue queue;
    const std::uint64_t escape = VirtualKey::escape;
    // Escape goes down twice, first as a repeat before the paint and then as a fresh press after
    // it. The single "down 27" expected after "paint" is therefore the fresh press; the repeat
    // goes with the player's input.
    const Push pushes[] = {keyDown(VirtualKey::r), move(1, 1), size(70, 60), press(1, 1),
                           {Event{Message::KeyDown, escape, KeyFlag::keyRepeat}, true},
                           plain(Message::Paint), release(1, 1),
                           {Event{Message::RightButtonDown, 0, 0}}, keyDown(escape),
                           keyUp(escape), plain(Message::Other), plain(Message::CloseRequest),
                           keyUp(VirtualKey::r)};
    for (const Push& push : pushes) {
        queue.push(push.event, push.repeat);
    }
    queue.dropPlayerInput();
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"close", "size 70 60", "paint", "down 27",
                                                      "other"}));
}

TEST(EventQueueTest, StaysBoundedUnderAnyFlood) {
    EventQueue queue;
    // A flood of key presses and releases, as a stuck key or a script sends.
    for (int i = 0; i < 100000; ++i) {
        // Pushed without the repeat mark, so room has to be made by shedding ordinary key events.
        queue.push(Event{i % 2 == 0 ? Message::KeyDown : Message::KeyUp, VirtualKey::left, 0});
        // A key event lies between any two moves, so they never form a run that would collapse
        // into one.
        queue.push(Event{Message::MouseMove, 0, packSignedWords(i % 400, i % 300)});
    }
    EXPECT_LE(queue.size(), queue.capacity());
    // Clicks are never shed, but the queue does not grow without end.
    for (int i = 0; i < 100000; ++i) {
        queue.push(Event{i % 2 == 0 ? Message::LeftButtonDown : Message::LeftButtonUp, 0, 0});
    }
    // Buttons may pass the capacity, so the bound here is looser: eight times the capacity,
    // against 100000 clicks pushed.
    EXPECT_LE(queue.size(), 8 * queue.capacity());
    // The last move is the pointer's position now.
    queue.push(Event{Message::MouseMove, 0, packSignedWords(-7, 8)});
    // Pushed last, behind the waiting clicks, and still expected out first.
    queue.push(Event{Message::CloseRequest, 0, 0});
    Event event{};
    ASSERT_TRUE(queue.pop(event));
    EXPECT_EQ(event.message, Message::CloseRequest);
}

}  // namespace
