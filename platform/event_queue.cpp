#include "platform/event_queue.h"

#include <algorithm>

namespace {

// How far past its size a queue of nothing but button events may grow.
constexpr std::size_t hardLimitFactor = 8;

bool isButton(Message message) {
    return message == Message::LeftButtonDown || message == Message::LeftButtonUp ||
           message == Message::RightButtonDown || message == Message::RightButtonUp;
}

}  // namespace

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
    if (entries.size() >= limit) {
        shedOne();
    }
    if (entries.size() >= limit * hardLimitFactor) {
        return;
    }
    // Paint and the window system's other news ask nothing of the game.
    const bool sheddable = event.message == Message::MouseMove ||
                           (event.message == Message::KeyDown && keyRepeat) ||
                           event.message == Message::Paint || event.message == Message::Other;
    entries.push_back(Entry{event, sheddable});
}

void EventQueue::shedOne() {
    auto victim = std::find_if(entries.begin(), entries.end(),
                               [](const Entry& entry) { return entry.sheddable; });
    if (victim == entries.end()) {
        victim = std::find_if(entries.begin(), entries.end(), [](const Entry& entry) {
            return !isButton(entry.event.message) && entry.event.message != Message::Size;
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

bool EventQueue::empty() const {
    return !quitPosted && !closeRequested && entries.empty();
}

std::size_t EventQueue::size() const {
    return entries.size();
}

std::size_t EventQueue::capacity() const {
    return limit;
}
