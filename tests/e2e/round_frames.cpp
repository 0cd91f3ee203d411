// Plays the golden round in a real window on the SDL platform, one frame
// after another as fast as they draw, and prints a line per frame: its
// number, how it reached the window ("whole", "box" or "none") and a
// fingerprint of the window's pixels as the X server holds them. The counter
// moves on by a frame's time at each reading, so that every run sees the same
// times. Each frame number given after the shots folder also saves the screen
// there, as frame-N.png, with ImageMagick's import.
//   round_frames SHOTS_DIR [FRAME...]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "app/shell.h"
#include "game/game_setup.h"
#include "game/overlay.h"
#include "game/process_state.h"
#include "physics/scene.h"
#include "platform/sdl_platform.h"
#include "platform/ttf_text_renderer.h"
#include "tests/support/game_state.h"
#include "tests/support/golden_round.h"

namespace {

class SteppedPlatform : public SdlPlatform {
public:
    const char* lastPresent = "none";

    std::int64_t counterFrequency() override { return 60000; }
    std::int64_t counter() override { return now += 1000; }
    void messageBox(const std::string& text, const std::string& caption) override {
        std::printf("box %s: %s\n", caption.c_str(), text.c_str());
    }
    void swapBuffers(DeviceContext surface) override {
        lastPresent = "whole";
        SdlPlatform::swapBuffers(surface);
    }
    void presentBox(DeviceContext surface, const PixelBox& box) override {
        lastPresent = "box";
        SdlPlatform::presentBox(surface, box);
    }

private:
    std::int64_t now = 0;
};

std::uint64_t windowFingerprint(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    std::uint64_t hash = 14695981039346656037ULL;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // A 24-bit window holds 32 bits a pixel; the top byte is not shown.
            hash = (hash ^ (XGetPixel(image, x, y) & 0xFFFFFFUL)) * 1099511628211ULL;
        }
    }
    XDestroyImage(image);
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SHOTS_DIR [FRAME...]\n", argv[0]);
        return 2;
    }
    const std::string shots = argv[1];
    std::set<int> shotFrames;
    for (int i = 2; i < argc; ++i) {
        shotFrames.insert(std::atoi(argv[i]));
    }

    SteppedPlatform platform;
    resetGameState(platform);
    TtfTextRenderer text(TtfTextRenderer::findFont("sans-serif"));
    useTextRenderer(&text);
    if (!platform.registerWindowClass(WindowClass{windowClassName, windowProc}) ||
        !platform.createWindow(gameWindowSpec())) {
        std::fprintf(stderr, "no window: %s\n", platform.lastError().c_str());
        return 1;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(platform.deviceContext()), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "not an X11 window\n");
        return 1;
    }
    Scene scene;
    if (setupGame(scene) != 0) {
        return 1;
    }
    int frame = 0;
    const bool played = playStrokes(scene, goldenRoundStrokes, [&] {
        ++frame;
        std::printf("frame %d %s %016llx\n", frame, platform.lastPresent,
                    static_cast<unsigned long long>(
                        windowFingerprint(info.info.x11.display, info.info.x11.window)));
        platform.lastPresent = "none";
        if (shotFrames.count(frame) != 0) {
            XSync(info.info.x11.display, False);
            const std::string command =
                "import -window root '" + shots + "/frame-" + std::to_string(frame) + ".png'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "import failed at frame %d\n", frame);
            }
        }
    });
    resetOverlay();
    deleteGameObjects();
    return played ? 0 : 1;
}
