#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

// A platform without a window system: the events come from a script, the
// counter is a number that advances only when read or slept on, and swaps,
// context calls and message boxes are recorded for the test to look at.
class ScriptedPlatform : public Platform {
public:
    // What the next calls answer.
    bool registrationFails = false;
    bool creationFails = false;
    bool contextFails = false;
    std::int64_t frequency = 60000;
    // Ticks the counter moves on at each reading.
    std::int64_t ticksPerReading = 1;
    // Ticks each sleep lasts beyond what it was asked for.
    std::int64_t oversleep = 0;
    // Whether frames may present boxes: the headless surface keeps its
    // pixels between frames, as a back buffer that is copied does.
    bool boxPresents = false;
    // How many drawableFits calls still answer that the window is too large.
    int oversizedChecks = 0;

    // The events still to be taken; postQuit appends to it.
    std::deque<Event> events;
    // The counter reading at which the scripted events arrive: before it
    // none is pending, and a wait lasts its whole timeout (or until then). A
    // wait without a timeout lasts until then; with no event left, it takes
    // the Quit that ends the run.
    std::int64_t eventsArriveAt = 0;

    // What happened.
    std::int64_t now = 0;
    std::vector<std::int64_t> readings;
    std::vector<std::int64_t> sleeps;
    // The timeout of each waitEvent call, milliseconds.
    std::vector<int> waits;
    int swaps = 0;
    // The box of each presentBox call, in order.
    std::vector<PixelBox> presentedBoxes;
    // Called at each swap, before it is counted: a test can read the frame.
    std::function<void()> onSwap;
    std::vector<RenderContext> deleted;
    // The context bound by each makeCurrent call, in order.
    std::vector<RenderContext> bound;
    std::vector<std::pair<std::string, std::string>> boxes;  // text, caption

    // The surface and the context it hands out.
    static DeviceContext surface();
    static RenderContext context();

    bool registerWindowClass(const WindowClass& windowClass) override;
    bool createWindow(const WindowSpec& windowSpec) override;
    std::string lastError() const override;

    void setFullscreen(bool fullscreen) override;
    bool fullscreen() const override;
    WindowSize windowedSize() const override;
    double pixelScale() const override;

    bool peekEvent(Event& event) override;
    bool waitEvent(Event& event, int timeoutMilliseconds) override;
    long dispatchEvent(const Event& event) override;
    long defaultHandling(const Event& event) override;
    void postQuit(int exitCode) override;
    // Drops the droppable input among the events that were pending at the
    // last take; those added since are kept.
    void dropPlayerInput() override;

    DeviceContext deviceContext() override;
    RenderContext createRenderContext(DeviceContext surface) override;
    bool makeCurrent(DeviceContext surface, RenderContext context) override;
    void deleteRenderContext(RenderContext context) override;
    void swapBuffers(DeviceContext surface) override;
    bool presentsBoxes() override;
    void presentBox(DeviceContext surface, const PixelBox& box) override;
    bool drawableFits() override;

    std::int64_t counterFrequency() override;
    std::int64_t counter() override;
    void sleepTicks(std::int64_t ticks) override;

    void messageBox(const std::string& text, const std::string& caption) override;

    // The window that createWindow was asked for.
    WindowSpec requestedWindow{};
    // The window's state: from the request, then set by the game.
    bool coversDesktop = false;
    WindowSize windowSize;
    double scale = 1;

private:
    WindowProcedure procedure = nullptr;
    void* procedureContext = nullptr;
    std::string error;
    // How many of the events were pending after the last take.
    std::size_t pendingAtTake = 0;
};
