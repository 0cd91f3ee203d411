/*
 * Answers the game's platform calls from public fields and records what was asked, with time kept
 * as a simulated counter in now. Waits and sleeps move that number on instead of blocking, and
 * scripted events become available once it reaches eventsArriveAt. registerWindowClass has to
 * succeed before createWindow or dispatchEvent, since both call the procedure it stores.
 */
#include "tests/support/scripted_platform.h"

#include <algorithm>

#include "platform/event_queue.h"

namespace {
// Only the addresses are used, as two distinct non-null handles.
int surfaceObject = 0;
int contextObject = 0;
}  // namespace

DeviceContext ScriptedPlatform::surface() {
    return &surfaceObject;
}

RenderContext ScriptedPlatform::context() {
    return &contextObject;
}

bool ScriptedPlatform::registerWindowClass(const WindowClass& windowClass) {
    if (registrationFails) {
        error = "scripted registration failure";
        return false;
    }
    procedure = windowClass.procedure;
    procedureContext = windowClass.context;
    return true;
}

bool ScriptedPlatform::createWindow(const WindowSpec& windowSpec) {
    // Size and fullscreen state are stored before the procedure is called, so its Create handler
    // can already query them. They stay stored if creation fails.
    requestedWindow = windowSpec;
    coversDesktop = windowSpec.fullscreen;
    windowSize = {windowSpec.width, windowSpec.height};
    if (creationFails) {
        error = "scripted creation failure";
        return false;
    }
    if (procedure(procedureContext, Event{Message::Create, 0, 0}) == -1) {
        return false;
    }
    procedure(procedureContext, Event{Message::Size, 0,
                                      packWords(static_cast<unsigned>(requestedWindow.width),
                                                static_cast<unsigned>(requestedWindow.height))});
    return true;
}

std::string ScriptedPlatform::lastError() const {
    return error;
}

void ScriptedPlatform::setFullscreen(bool fullscreen) {
    coversDesktop = fullscreen;
}

bool ScriptedPlatform::fullscreen() const {
    return coversDesktop;
}

WindowSize ScriptedPlatform::windowedSize() const {
    return windowSize;
}

double ScriptedPlatform::pixelScale() const {
    return scale;
}

bool ScriptedPlatform::peekEvent(Event& event) {
    if (events.empty() || now < eventsArriveAt) {
        // With nothing taken, no events count as pending, so a dropPlayerInput that follows
        // removes nothing.
        pendingAtTake = 0;
        return false;
    }
    event = events.front();
    events.pop_front();
    pendingAtTake = events.size();
    return true;
}

bool ScriptedPlatform::waitEvent(Event& event, int timeoutMilliseconds) {
    waits.push_back(timeoutMilliseconds);
    if (peekEvent(event)) {
        return true;
    }
    if (timeoutMilliseconds < 0) {
        // Nothing scripted will ever come: the run ends, as the window's
        // close would end a real one.
        if (events.empty()) {
            event = Event{Message::Quit, 0, 0};
            return true;
        }
        // The clock jumps straight to the arrival, after which the take succeeds.
        now = std::max(now, eventsArriveAt);
        return peekEvent(event);
    }
    // At 60000 ticks a second, 16 ms become 960 ticks. If events arrive 500 ticks from now, the
    // clock moves only 500 and one is taken; if they are 1000 away, it moves the full 960 and the
    // wait returns false.
    const std::int64_t timeout = frequency * timeoutMilliseconds / 1000;
    if (!events.empty() && eventsArriveAt - now <= timeout) {
        now = eventsArriveAt;
        return peekEvent(event);
    }
    now += timeout;
    return false;
}

long ScriptedPlatform::dispatchEvent(const Event& event) {
    return procedure(procedureContext, event);
}

long ScriptedPlatform::defaultHandling(const Event& event) {
    if (event.message == Message::CloseRequest) {
        // Close goes directly to the procedure, not through the queue, so it is handled before
        // this returns.
        return procedure(procedureContext, Event{Message::Close, 0, 0});
    }
    return 0;
}

void ScriptedPlatform::postQuit(int exitCode) {
    // Quit joins the back of the queue: events ahead of it are taken first, and eventsArriveAt
    // holds it back too.
    events.push_back(Event{Message::Quit, static_cast<std::uint64_t>(exitCode), 0});
}

void ScriptedPlatform::dropPlayerInput() {
    // Only the front of the queue is searched. With three events, a take leaves two pending; if a
    // Quit is then appended, those two are examined and the Quit is untouched. The min keeps the
    // range valid if the queue has become shorter since the take.
    const auto pendingEnd = events.begin() + static_cast<std::ptrdiff_t>(std::min(pendingAtTake, events.size()));
    const auto kept = std::remove_if(events.begin(), pendingEnd, isDroppableInput);
    events.erase(kept, pendingEnd);
    pendingAtTake = 0;
}

DeviceContext ScriptedPlatform::deviceContext() {
    return surface();
}

RenderContext ScriptedPlatform::createRenderContext(DeviceContext) {
    if (contextFails) {
        error = "scripted context failure";
        return nullptr;
    }
    return context();
}

bool ScriptedPlatform::makeCurrent(DeviceContext, RenderContext renderContext) {
    bound.push_back(renderContext);
    return true;
}

void ScriptedPlatform::deleteRenderContext(RenderContext renderContext) {
    deleted.push_back(renderContext);
}

void ScriptedPlatform::swapBuffers(DeviceContext) {
    if (onSwap) {
        onSwap();
    }
    ++swaps;
}

bool ScriptedPlatform::presentsBoxes() {
    return boxPresents;
}

void ScriptedPlatform::presentBox(DeviceContext, const PixelBox& box) {
    presentedBoxes.push_back(box);
}

bool ScriptedPlatform::drawableFits() {
    if (oversizedChecks > 0) {
        --oversizedChecks;
        return false;
    }
    return true;
}

std::int64_t ScriptedPlatform::counterFrequency() {
    return frequency;
}

std::int64_t ScriptedPlatform::counter() {
    readings.push_back(now);
    const std::int64_t reading = now;
    // The caller gets the value from before this advance: from 0 with ticksPerReading 1,
    // successive calls give 0, 1, 2.
    now += ticksPerReading;
    return reading;
}

void ScriptedPlatform::sleepTicks(std::int64_t ticks) {
    sleeps.push_back(ticks);
    now += ticks + oversleep;
}

void ScriptedPlatform::messageBox(const std::string& text, const std::string& caption) {
    boxes.emplace_back(text, caption);
}
