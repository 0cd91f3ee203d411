#pragma once

#include <cstdint>
#include <string>

#include "platform/device_watch.h"
#include "platform/event_queue.h"
#include "platform/platform.h"
#include "platform/sub_buffer_copy.h"

#include <map>
#include <vector>

// The desktop's scale, 1 to 4 in quarter steps, from an X resource string
// ("Xft.dpi: 192" is 2); 1 without a readable Xft.dpi.
double desktopScaleOf(const std::string& resources);

struct SDL_Window;
struct _SDL_GameController;
struct SDL_ControllerAxisEvent;
union SDL_Event;

// The platform on SDL2: one window with a double-buffered OpenGL
// compatibility context, SDL's event queue, its performance counter and its
// message box. Refuses to run on SDL's invisible offscreen or dummy drivers
// unless the user asked for one with SDL_VIDEODRIVER.
class SdlPlatform : public Platform {
public:
    // Sets the renderer's and the window class's environment, where the
    // user has not: to be made before the program starts any thread.
    SdlPlatform();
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

    // SDL's fullscreen on the desktop, at its own size; without a window
    // manager, which alone can carry it out, the window stays as it is. A
    // window maximised before is maximised again when it leaves.
    void setFullscreen(bool fullscreen) override;
    bool fullscreen() const override;
    // The last size the window had by itself: not fullscreen, maximised or
    // minimised.
    WindowSize windowedSize() const override;
    double pixelScale() const override;

    // Moves everything SDL has queued into the platform's own bounded queue
    // (see EventQueue: pointer moves collapse, a close request and the quit
    // come first), then takes one event from it.
    bool peekEvent(Event& event) override;
    // Sleeps with no wake of its own while the input devices are watched
    // (see DeviceWatch): SDL's own look for pads every 3 s, and its reading
    // of an open one every 1 ms, are off. A change of the devices' folder
    // wakes it every 100 ms for the next two seconds, while the system makes
    // the new device ready for SDL to see.
    bool waitEvent(Event& event, int timeoutMilliseconds) override;
    long dispatchEvent(const Event& event) override;
    long defaultHandling(const Event& event) override;
    void postQuit(int exitCode) override;
    void dropPlayerInput() override;

    DeviceContext deviceContext() override;
    RenderContext createRenderContext(DeviceContext surface) override;
    // Binding a context also turns vertical sync off for it. The first
    // binding decides how frames are presented: by copies of boxes of the
    // back buffer where the driver offers GLX_MESA_copy_sub_buffer, and by
    // swaps elsewhere or when QUINDLE_FULL_REDRAW is set to anything.
    bool makeCurrent(DeviceContext surface, RenderContext context) override;
    void deleteRenderContext(RenderContext context) override;
    // Where boxes are presented, the whole drawable is copied instead of
    // swapped, so that the back buffer keeps its pixels.
    void swapBuffers(DeviceContext surface) override;
    bool presentsBoxes() override;
    void presentBox(DeviceContext surface, const PixelBox& box) override;
    // Asks the X server for the window's size at the moment of the call; on
    // another window system, SDL's last known size.
    bool drawableFits() override;

    std::int64_t counterFrequency() override;
    std::int64_t counter() override;
    void sleepTicks(std::int64_t ticks) override;

    // SDL's simple box, owned by the game's window once there is one;
    // overridable so that tests can watch the boxes.
    void messageBox(const std::string& text, const std::string& caption) override;

    // Our event for one SDL event: keys as virtual-key codes (with the
    // repeat and Alt flags), a gamepad's buttons as the keys that do the
    // same, mouse positions in client pixels (signed), resizes with the
    // drawable size capped at the window's maximum, the window manager's
    // close and SDL's quit request as CloseRequest, anything else as Other.
    // The queue takes more of a gamepad: its left stick as the arrows and its
    // triggers as R and V (a push or a pull past half way is one key-down,
    // its return the key-up; a flick across, both), and a pad pulled out
    // lets go of the keys it held.
    Event translate(const SDL_Event& sdlEvent);

private:
    bool fail(const std::string& what);
    void setIcon(const RgbaPicture& icon);
    // The drawable's size, or the largest the game draws at where it is larger.
    std::uint32_t drawableSize() const;
    std::uint32_t cappedSize(int width, int height) const;
    // Copies the box where the renderer's back buffer is as large as the
    // window (whole) or holds the box; otherwise swaps, and asks for the
    // window to be drawn again.
    void copyOrSwap(SDL_Window* surface, const PixelBox& box, bool whole);
    // Puts a window that has grown past the cap back to it.
    // True when it had to.
    bool keepWithinLargestSize();
    // The window's size as the X server has it now; false where the window
    // is not an X11 window.
    bool windowSystemSize(int& width, int& height) const;
    // Whether a window manager runs; true where the window is not an X11
    // window.
    bool windowManagerRuns() const;
    // Reads the window system and moves all that SDL then holds into ours.
    void takeSdlEvents();
    // SDL's event filter: while the platform takes or waits for events, what
    // SDL reads on the game's thread is held here, not in SDL's queue.
    static int holdEvent(void* platform, SDL_Event* event);
    // SDL's queue, then what is held, into ours.
    void takeHeldEvents();
    // Our event for an SDL event just removed from SDL's queue, into ours.
    void enqueue(const SDL_Event& sdlEvent);
    void noteWindowedSize();
    std::string x11Resources() const;
    // SDL's gamepads and the watch of their devices, once.
    void startControllers();
    // A gamepad plugged in is opened, one pulled out closed; an open one is
    // watched for input where its device can be, or else read by SDL's
    // own polling.
    void openOrCloseController(const SDL_Event& sdlEvent);
    // Whether SDL reads the pads and looks for new ones by itself, at every
    // pump and every millisecond of its wait while one is plugged in.
    void choosePadReading();
    // What the device watch told, taken from SDL's queue.
    void takeDeviceNews(const SDL_Event& sdlEvent);
    // What a gamepad holds: which way its left stick is pushed on each axis
    // (-1, 0 or 1), whether each trigger is pulled (0 or 1), and its keys
    // down.
    struct Pad {
        int stickX = 0;
        int stickY = 0;
        int leftTrigger = 0;
        int rightTrigger = 0;
        std::vector<std::uint64_t> held;
    };
    void moveAxis(const SDL_ControllerAxisEvent& axis);
    void padKey(Pad& pad, const Event& event);
    void releasePad(std::int32_t which);

    WindowProcedure procedure = nullptr;
    void* procedureContext = nullptr;
    SDL_Window* window = nullptr;
    RenderContext liveContext = nullptr;
    bool videoStarted = false;
    EventQueue queue;
    bool presentChosen = false;
    // Found, where frames present boxes.
    SubBufferCopy subBufferCopy;
    // Whether the back buffer holds the picture the window shows.
    bool backBufferShown = false;
    // What the window may grow to: the context's largest viewport, and no
    // more than 8192 a side.
    int largestWidth = 8192;
    int largestHeight = 8192;
    std::uint32_t quitEventType = 0;
    // Put in SDL's queue when the first event is held, so that SDL's wait,
    // which looks only there, ends.
    std::uint32_t heldMarkType = 0;
    // Whether holdEvent is SDL's filter, and the thread that took it on.
    bool filterSet = false;
    unsigned long gameThread = 0;
    // Set while the platform pumps SDL or waits in it.
    bool taking = false;
    // What SDL read while the platform took or waited, in SDL's order: SDL's
    // own queue holds no more than 65,535 events and drops the rest.
    std::vector<SDL_Event> heldEvents;
    WindowSize windowed;
    // The size, in window units, that the game last gave the window itself,
    // until the window has it.
    WindowSize sizeAskedFor;
    // The size the game was last told, as a Size event's packed parameter.
    std::uint32_t sizeGiven = 0;
    // The window system's size of the window when the game last left
    // fullscreen, until the window has another.
    WindowSize fullscreenLeft;
    // The window manager had the window maximised when it went fullscreen.
    bool maximisedBeforeFullscreen = false;
    // Window units per logical unit: the desktop's scale where SDL leaves it
    // to the program (X11), 1 where SDL scales (the drawable then has more
    // pixels than the window has units).
    double windowScale = 1;
    bool controllersTried = false;  // at the first frame presented
    bool controllersStarted = false;
    // Wakes the wait for news of the input devices: SDL is then asked to
    // read the pads at each take of its events.
    DeviceWatch devices;
    std::uint32_t deviceNewsType = 0;
    bool sdlReadsPads = true;
    // SDL's ticks until which the wait wakes to look for a device the
    // system is still making ready.
    std::uint64_t devicesSettleUntil = 0;
    std::vector<_SDL_GameController*> controllers;
    // The device watched for each open pad by its instance, empty for a pad
    // that SDL alone can read (a virtual one, or one whose device the watch
    // cannot open).
    std::map<std::int32_t, std::string> padDevices;
    // By the pad's instance.
    std::map<std::int32_t, Pad> pads;
    std::string error;
};
