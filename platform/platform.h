#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/event.h"

// The window procedure: receives every event delivered to the window, with
// the context its class was registered with.
using WindowProcedure = long (*)(void* context, const Event& event);

struct WindowClass {
    const char* name;
    WindowProcedure procedure;
    // Handed back to the procedure with every event; the platform never
    // looks at it.
    void* context = nullptr;
};

// What the window's drawing surface is asked for.
struct PixelFormat {
    bool doubleBuffered;
    int colorBits;
    int depthBits;
};

// A picture of width × height pixels, top row first, each pixel four bytes:
// red, green, blue and alpha (0 transparent, 255 opaque, colours not
// multiplied by it).
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

struct WindowSpec {
    const char* className;  // a registered window class
    const char* title;
    int x, y;                // screen pixels
    int width, height;       // the desktop's logical units (pixels at 100 %)
    bool resizable;
    PixelFormat pixelFormat;
    RgbaPicture icon = {};   // none (the system's own) when empty
    bool fullscreen = false;  // covering the desktop; width and height for when it is not
    int smallestSide = 1;     // the least the player may make either side, logical units
};

// A window's size, in the desktop's logical units.
struct WindowSize {
    int width = 0;
    int height = 0;
};

// A rectangle of the window's pixels, counted from its bottom-left corner as
// OpenGL counts them.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelBox& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const PixelBox& other) const { return !(*this == other); }
};

// Whether two descriptions ask for the same window.
bool operator==(const PixelFormat& a, const PixelFormat& b);
bool operator==(const WindowSpec& a, const WindowSpec& b);

// Opaque handles of the platform.
using DeviceContext = void*;
using RenderContext = void*;

// Everything the shell and the game need of the operating system, and
// nothing else: one window with an OpenGL context, one event at a time, a
// buffer swap, a counter and a message box. The game never calls the
// operating system itself, so tests can run the shell on a scripted platform.
class Platform {
public:
    virtual ~Platform() = default;

    // Records the class and its procedure. False on failure (see lastError).
    virtual bool registerWindowClass(const WindowClass& windowClass) = 0;
    // Creates and shows the window; before returning, delivers Create and
    // then Size (with the drawable size) to the class's procedure. False on
    // failure (see lastError), which includes the procedure answering Create
    // with -1 because it could not make or bind its rendering context.
    virtual bool createWindow(const WindowSpec& windowSpec) = 0;
    // Why the last registration, creation or context call failed.
    virtual std::string lastError() const = 0;

    // Makes the window cover the desktop, or gives it back the size it had
    // before. A Size event follows with the new drawable size.
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual bool fullscreen() const = 0;
    // The window's size when it does not cover the desktop: its size now, or
    // the size it goes back to.
    virtual WindowSize windowedSize() const = 0;
    // Drawable pixels per logical unit of the desktop: 2 on a desktop at 200 %.
    virtual double pixelScale() const = 0;

    // Removes at most one pending event and tells whether it took one. A
    // posted quit is taken after it was posted; input still pending may come
    // first, or may be left behind.
    virtual bool peekEvent(Event& event) = 0;
    // As peekEvent, but when no event is pending, blocks until one arrives or
    // the timeout (milliseconds; negative for none) has passed. False when
    // none came.
    virtual bool waitEvent(Event& event, int timeoutMilliseconds) = 0;
    // Delivers the event to the window's procedure and returns its result.
    virtual long dispatchEvent(const Event& event) = 0;
    // What the window does with an event its procedure does not handle: a
    // close request becomes a Close event delivered to the procedure.
    virtual long defaultHandling(const Event& event) = 0;
    // Queues the Quit event with the exit code.
    virtual void postQuit(int exitCode) = 0;
    // Drops the player's input that was pending at the last take and not
    // handed out since: keys, buttons and pointer moves. A close request, the
    // quit, an Escape going down and the window system's own events stay, as
    // does input that came after that take.
    virtual void dropPlayerInput() = 0;

    // The window's drawing surface.
    virtual DeviceContext deviceContext() = 0;
    // A new OpenGL context for the surface; null on failure (see lastError).
    virtual RenderContext createRenderContext(DeviceContext surface) = 0;
    // Binds the context to the surface; a null context leaves none current.
    // False on failure (see lastError).
    virtual bool makeCurrent(DeviceContext surface, RenderContext context) = 0;
    // Deletes a context made by createRenderContext.
    virtual void deleteRenderContext(RenderContext context) = 0;
    // Presents the back buffer at once, without waiting for vertical sync.
    virtual void swapBuffers(DeviceContext surface) = 0;
    // Whether the next frame may draw only what changed and present it with
    // presentBox: the platform can give the window one box of the back
    // buffer, and the back buffer holds the picture last presented. Chosen
    // once, when the first context is made current; false where the driver
    // cannot, until a frame has been presented whole, and after a present
    // that had to swap the buffers instead.
    virtual bool presentsBoxes() = 0;
    // Presents the box of the back buffer at once, leaving the rest of the
    // window as it is. Only where presentsBoxes. Where the renderer's back
    // buffer does not hold the box (the window has just been resized), the
    // buffers are swapped instead and a Paint event asks for the window again.
    virtual void presentBox(DeviceContext surface, const PixelBox& box) = 0;
    // Whether the window may be drawn now. The window system can make it far
    // larger than the renderer survives, and the renderer takes the new size
    // at its next drawing, whatever the game has been told: the answer is
    // false while the window's real size is past the largest the game draws
    // at, and the window is then put back. Nothing may be drawn or presented
    // until a later call answers true.
    virtual bool drawableFits() = 0;

    // Ticks per second of the counter; 0 when there is none.
    virtual std::int64_t counterFrequency() = 0;
    // A monotonic tick count.
    virtual std::int64_t counter() = 0;
    // Gives the processor away for about the given number of ticks (never
    // much longer: the pacing reads the counter for the rest).
    virtual void sleepTicks(std::int64_t ticks) = 0;

    // A modal box with the text, the caption and one OK button, a box of the
    // window where there is one; returns when it is dismissed. Where no box can be shown, the
    // caption and the text go to standard error.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;
};
