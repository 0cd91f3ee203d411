#pragma once

#include <cstdint>
#include <string>

#include "platform/event_queue.h"
#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

// The platform on SDL2: one window with a double-buffered OpenGL
// compatibility context, SDL's event queue, its performance counter and its
// message box. Refuses to run on SDL's invisible offscreen or dummy drivers
// unless the user asked for one with SDL_VIDEODRIVER.
class SdlPlatform : public Platform {
public:
    SdlPlatform() = default;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    // Deletes a context that is still there, destroys the window, stops SDL.
    ~SdlPlatform() override;

    // Starts SDL's video; fails when no display can be opened.
    bool registerWindowClass(const WindowClass& windowClass) override;
    // The outer size is the client size here: SDL places and sizes the
    // client area. The icon is the window manager's to show. Fails when the window or its OpenGL surface cannot be
    // made, or when the procedure answers Create with -1.
    bool createWindow(const WindowSpec& windowSpec) override;
    std::string lastError() const override;

    // Moves everything SDL has queued into the platform's own bounded queue
    // (see EventQueue: pointer moves collapse, a close request and the quit
    // come first), then takes one event from it.
    bool peekEvent(Event& event) override;
    bool waitEvent(Event& event, int timeoutMilliseconds) override;
    long dispatchEvent(const Event& event) override;
    long defaultHandling(const Event& event) override;
    void postQuit(int exitCode) override;

    DeviceContext deviceContext() override;
    RenderContext createRenderContext(DeviceContext surface) override;
    // Binding a context also turns vertical sync off for it.
    bool makeCurrent(DeviceContext surface, RenderContext context) override;
    void deleteRenderContext(RenderContext context) override;
    void swapBuffers(DeviceContext surface) override;
    // Asks the X server for the window's size at the moment of the call; on
    // another window system, SDL's last known size.
    bool drawableFits() override;

    std::int64_t counterFrequency() override;
    std::int64_t counter() override;
    void sleepTicks(std::int64_t ticks) override;

    // SDL's simple box with no owner window; overridable so that tests can
    // watch the boxes.
    void messageBox(const std::string& text, const std::string& caption) override;

    // Our event for one SDL event: keys as virtual-key codes, mouse positions
    // in client pixels (signed), resizes with the drawable size capped at the
    // window's maximum, the window manager's
    // close and SDL's quit request as CloseRequest, anything else as Other.
    Event translate(const SDL_Event& sdlEvent) const;

private:
    bool fail(const std::string& what);
    void setIcon(const RgbaPicture& icon);
    // The drawable's size, or the largest the game draws at where it is larger.
    std::uint32_t drawableSize() const;
    std::uint32_t cappedSize(int width, int height) const;
    // Puts a window that has grown past the cap back to it.
    void keepWithinLargestSize();
    // The window's size as the X server has it now; false where the window
    // is not an X11 window.
    bool windowSystemSize(int& width, int& height) const;
    // Our event for an SDL event just removed from SDL's queue, into ours.
    void enqueue(const SDL_Event& sdlEvent);

    WindowProcedure procedure = nullptr;
    SDL_Window* window = nullptr;
    RenderContext liveContext = nullptr;
    bool videoStarted = false;
    EventQueue queue;
    // What the window may grow to: the context's largest viewport, and no
    // more than 8192 a side.
    int largestWidth = 8192;
    int largestHeight = 8192;
    std::uint32_t quitEventType = 0;
    std::string error;
};
