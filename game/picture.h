#pragma once

#include <array>
#include <cstdint>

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
// the current OpenGL context, and the overlay at the counter reading.
Picture currentPicture(Scene& scene, bool moving, std::int64_t now);

// The whole viewport of the picture.
PixelBox wholeBox(const Picture& picture);

// The part of the window whose pixels differ between the picture on screen
// and the next. When only the ball moved, the box that covers the ball at
// both positions (its bounding sphere as the view projects it, a few pixels
// wider), within the viewport: empty when the ball is out of view at both.
// Any other difference changes the whole viewport.
PixelBox changedBox(const Picture& shown, const Picture& next);
