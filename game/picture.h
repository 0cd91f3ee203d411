#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/overlay.h"
#include "game/stroke_preview.h"
#include "math/vector3.h"
#include "platform/platform.h"

class Scene;

// Everything the window's picture is drawn from, as one value: two frames
// with equal pictures draw the same pixels, so a frame whose picture equals
// the one on screen has nothing to draw. The course and the hole never change
// after setup and are not in it.
//
// Whatever is added to the drawing (something drawn over the scene, say)
// adds what it is drawn from here: a field below and its line in operator==.
// An input that changes with time alone (a timer) must also keep the loop
// from waiting for input, in gameIsStill.
struct Picture {
    Vector3 ball;  // the ball's position
    double ballRadius;
    Vector3 eye;  // the camera's eye, target and up, as the look-at gets them
    Vector3 target;
    Vector3 up;
    bool clubShown;  // while the ball rests
    Vector3 clubPosition;
    double clubAim;  // degrees
    double clubSwing;  // degrees
    std::array<int, 4> viewport;  // pixels: x, y, width, height of the drawable
    std::array<double, 16> projection;  // the projection matrix, as OpenGL holds it
    bool previewShown;  // the next stroke's path, instead of the aim line
    StrokePreview preview;
    OverlayPicture overlay;  // the aim line and the text over the scene
};

// Exact comparison, field by field: any change of any input draws.
bool operator==(const Picture& a, const Picture& b);
bool operator!=(const Picture& a, const Picture& b);

// The picture of the game's state now: the scene's ball, the global camera and
// club, the club shown unless the frame found the ball moving, then also the
// next stroke's path unless it is hidden or the ball rests on the cup (the
// round is over), the viewport and the projection of
// the current OpenGL context, and the overlay at the counter reading, which
// says so while a replay is watched.
Picture currentPicture(Scene& scene, bool moving, bool replayWatched, std::int64_t now);

// The whole viewport of the picture.
PixelBox wholeBox(const Picture& picture);

// The part of the window whose pixels differ between the picture on screen
// and the next. When only the ball moved, the box that covers the ball at
// both positions (its bounding sphere as the view projects it, a few pixels
// wider), within the viewport: empty when the ball is out of view at both.
// Any other difference changes the whole viewport.
PixelBox changedBox(const Picture& shown, const Picture& next);

// The picture on screen.

// The window system lost the picture on screen (the window was exposed,
// shown or restored), or a box covered it: the next frame draws it again.
void redrawWindow();

// The one rule of whether a frame draws: the picture differs from the one on
// screen, or there is none.
bool needsDrawing(const Picture& picture);

// The part of the window the next frame draws and presents, or nothing for
// the whole of it. Only where the platform presents boxes does the window keep
// the rest of the last picture; elsewhere each frame is drawn whole.
std::optional<PixelBox> boxToDraw(const Picture& picture);

// Presents what the frame drew: a box only that box, and nothing when the box
// is empty (what the window shows is then the picture already). The picture
// is then the one on screen.
void presentPicture(const Picture& picture, const std::optional<PixelBox>& box);
