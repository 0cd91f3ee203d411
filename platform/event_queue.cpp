#include "platform/event_queue.h"

#include <algorithm>

namespace {

// How far past its size a queue of nothing but button events may grow.
constexpr std::size_t hardLimitFactor = 8;

}  // namespace

bool isDroppableInput(const Event& event) {
    switch (event.message) {
        case Message::KeyDown:
            return event.wParam != VirtualKey::escape || (event.lParam & KeyFlag::keyRepeat) != 0;
        case Message::KeyUp:
        case Message::MouseMove:
        case Message::LeftButtonDown:
        case Message::LeftButtonUp:
        case Message::RightButtonDown:
        case Message::RightButtonUp:
            return true;
        default:
            return false;
    }
}

EventQueue::EventQueue(std::size_t capacity) : limit(std::max<std::size_t>(capacity, 1)) {}

void EventQueue::push(const Event& event, bool keyRepeat) {
    if (event.message == Message::Quit) {
        quitPosted = true;
        quit = event;
        return;
    }
    if (event.message == Message::CloseRequest) {
        closeRequested = true;
        return;
    }
    // Only the latest of a run of moves, or of sizes, matters.
    if ((event.message == Message::MouseMove || event.message == Message::Size) &&
        !entries.empty() && entries.back().event.message == event.message) {
        entries.back().event = event;
        return;
    }
    // One redraw covers every paint asked for before it is taken.
    if (event.message == Message::Paint &&
        std::any_of(entries.begin(), entries.end(),
                    [](const Entry& entry) { return entry.event.message == Message::Paint; })) {
        return;
    }
    if (entries.size() >= limit) {
        shedOne();
    }
    if (entries.size() >= limit * hardLimitFactor) {
        return;
    }
    // The window system's other news asks nothing of the game. A paint is
    // kept: the game draws only a changed picture, and a lost paint would
    // leave the window as another window left it.
    const bool sheddable = event.message == Message::MouseMove ||
                           (event.message == Message::KeyDown && keyRepeat) ||
                           event.message == Message::Other;
    entries.push_back(Entry{event, sheddable});
}

void EventQueue::shedOne() {
    auto victim = std::find_if(entries.begin(), entries.end(),
                               [](const Entry& entry) { return entry.sheddable; });
    if (victim == entries.end()) {
        victim = std::find_if(entries.begin(), entries.end(), [](const Entry& entry) {
            return entry.event.message == Message::KeyDown || entry.event.message == Message::KeyUp;
        });
    }
    if (victim != entries.end()) {
        entries.erase(victim);
    }
}

bool EventQueue::pop(Event& event) {
    if (quitPosted) {
        quitPosted = false;
        event = quit;
        return true;
    }
    if (closeRequested) {
        closeRequested = false;
        event = Event{Message::CloseRequest, 0, 0};
        return true;
    }
    if (entries.empty()) {
        return false;
    }
    event = entries.front().event;
    entries.pop_front();
    return true;
}

void EventQueue::dropPlayerInput() {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& entry) { return isDroppableInput(entry.event); }),
                  entries.end());
}

bool EventQueue::empty() const {
    return !quitPosted && !closeRequested && entries.empty();
}

std::size_t EventQueue::size() const {
    return entries.size();
}

std::size_t EventQueue::capacity() const {
    return limit;
}
