#include "game/picture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <GL/gl.h>

#include "game/flag.h"
#include "game/frame_rules.h"
#include "game/process_state.h"
#include "physics/ball.h"
#include "physics/scene.h"

bool operator==(const Picture& a, const Picture& b) {
    return a.ball == b.ball && a.ballRadius == b.ballRadius && a.eye == b.eye &&
           a.target == b.target && a.up == b.up && a.clubShown == b.clubShown &&
           a.clubPosition == b.clubPosition && a.clubAim == b.clubAim &&
           a.clubSwing == b.clubSwing && a.viewport == b.viewport && a.projection == b.projection &&
           a.previewShown == b.previewShown && (!a.previewShown || a.preview == b.preview) &&
           a.overlay == b.overlay;
}

bool operator!=(const Picture& a, const Picture& b) {
    return !(a == b);
}

namespace {

// The picture on screen; none when the window must be drawn again whatever
// the state (at start, after the window system lost it, after a win box).
std::optional<Picture> shownPicture;

}  // namespace

void redrawWindow() {
    shownPicture.reset();
}

bool needsDrawing(const Picture& picture) {
    return !shownPicture || *shownPicture != picture;
}

std::optional<PixelBox> boxToDraw(const Picture& picture) {
    if (!shownPicture || !platform().presentsBoxes()) {
        return std::nullopt;
    }
    const PixelBox box = changedBox(*shownPicture, picture);
    if (box == wholeBox(picture)) {
        return std::nullopt;
    }
    return box;
}

void presentPicture(const Picture& picture, const std::optional<PixelBox>& box) {
    if (!box) {
        glFlush();
        platform().swapBuffers(deviceContext);
    } else if (!box->empty()) {
        glFlush();
        platform().presentBox(deviceContext, *box);
    }
    shownPicture = picture;
}

PixelBox wholeBox(const Picture& picture) {
    return PixelBox{picture.viewport[0], picture.viewport[1], picture.viewport[2],
                    picture.viewport[3]};
}

namespace {

// A point carried through the look-at (as the look-at builds it) and the
// projection.
struct Projected {
    bool inFront;    // beyond the near plane: x and y are where the view puts it
    bool beyondFar;  // and beyond the far plane too
    double x;        // window pixels from the bottom-left corner
    double y;
};

Projected project(const Picture& picture, const Vector3& point) {
    Vector3 forward = picture.target - picture.eye;
    forward.setLength(1.0);
    Vector3 side = cross(forward, picture.up);
    side.setLength(1.0);
    const Vector3 up = cross(side, forward);
    const std::array<double, 16>& m = picture.projection;  // column after column
    const Vector3 relative = point - picture.eye;
    const double ex = dot(side, relative);
    const double ey = dot(up, relative);
    const double ez = -dot(forward, relative);
    const double cx = m[0] * ex + m[4] * ey + m[8] * ez + m[12];
    const double cy = m[1] * ex + m[5] * ey + m[9] * ez + m[13];
    const double cz = m[2] * ex + m[6] * ey + m[10] * ez + m[14];
    const double cw = m[3] * ex + m[7] * ey + m[11] * ez + m[15];
    if (cz < -cw) {
        return Projected{false, false, 0, 0};
    }
    return Projected{true, cz > cw,
                     picture.viewport[0] + (cx / cw + 1.0) * 0.5 * picture.viewport[2],
                     picture.viewport[1] + (cy / cw + 1.0) * 0.5 * picture.viewport[3]};
}

// The point in the overlay's pixels, when the view shows it.
void addOnScreen(const Picture& picture, const Vector3& point, std::vector<ScreenPoint>& points) {
    const Projected at = project(picture, point);
    const double x = at.x - picture.viewport[0];
    const double y = picture.viewport[3] - (at.y - picture.viewport[1]);
    if (at.inFront && !at.beyondFar && x >= 0 && x <= picture.viewport[2] && y >= 0 &&
        y <= picture.viewport[3]) {
        points.push_back({x, y});
    }
}

// At most this many points of the path, evenly along it, are kept off.
constexpr std::size_t pathPointsKeptOff = 32;

// What the text keeps off: the cup and its flag, always, as they never move
// within a stroke; while the ball rests, the ball, where the next stroke ends
// and its path, or the aim line.
void keepTextClear(Picture& picture) {
    OverlayPicture& overlay = picture.overlay;
    const Vector3 cup = hole.position();
    addOnScreen(picture, cup, overlay.keepClear);
    addOnScreen(picture, flagTop(cup), overlay.keepClear);
    if (!picture.clubShown) {
        return;
    }
    addOnScreen(picture, picture.ball, overlay.keepClear);
    if (picture.previewShown) {
        const std::vector<Vector3>& path = picture.preview.path;
        addOnScreen(picture, picture.preview.endPoint, overlay.keepClear);
        const std::size_t step = std::max<std::size_t>(1, path.size() / pathPointsKeptOff);
        for (std::size_t at = 0; at < path.size(); at += step) {
            addOnScreen(picture, path[at], overlay.path);
        }
    } else if (overlay.aimShown) {
        addOnScreen(picture, overlay.aim.to, overlay.path);
    }
}

// Pixels added on each side of the ball's projected box, for the rounding of
// the rasteriser and of the single-precision position the ball is drawn at.
constexpr int ballBoxMargin = 2;

// Where the view puts the ball: a box in window pixels, or none when the ball
// is out of view; the whole viewport when its sphere reaches the eye's side
// of the near plane, where a projection no longer bounds it.
struct BallOnScreen {
    bool visible = false;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

// The corners of the cube around the sphere, carried through the view: the
// projection of a convex body with every point in front of the eye lies
// within the projections of its hull's corners.
BallOnScreen projectBall(const Picture& picture, const Vector3& centre) {
    const double r = picture.ballRadius;
    BallOnScreen box;
    bool first = true;
    int behindNear = 0;
    int beyondFar = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Projected at = project(
            picture, centre + Vector3((corner & 1) != 0 ? r : -r, (corner & 2) != 0 ? r : -r,
                                      (corner & 4) != 0 ? r : -r));
        if (!at.inFront) {
            ++behindNear;
            continue;
        }
        if (at.beyondFar) {
            ++beyondFar;
        }
        if (first) {
            box = BallOnScreen{true, at.x, at.y, at.x, at.y};
            first = false;
        } else {
            box.left = std::min(box.left, at.x);
            box.right = std::max(box.right, at.x);
            box.bottom = std::min(box.bottom, at.y);
            box.top = std::max(box.top, at.y);
        }
    }
    if (behindNear == 8 || beyondFar == 8) {
        return BallOnScreen{};
    }
    if (behindNear > 0) {
        const PixelBox whole = wholeBox(picture);
        return BallOnScreen{true, static_cast<double>(whole.x), static_cast<double>(whole.y),
                            static_cast<double>(whole.x + whole.width),
                            static_cast<double>(whole.y + whole.height)};
    }
    return box;
}

}  // namespace

Picture currentPicture(Scene& scene, bool moving, bool replayWatched, std::int64_t now) {
    // Without a current context the query leaves the zeros.
    std::array<GLint, 4> viewport = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    std::array<double, 16> projection = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    // The setup made the global ball the scene's first element; the preview
    // also needs its rest flag. A ball on the cup has ended its round: no
    // stroke follows from there.
    const bool previewShown =
        !moving && ball != nullptr && strokePreviewShown() && !restsInHole(*ball, moving);
    const StrokePreview* preview = previewShown ? &strokePreview(scene, *ball) : nullptr;
    const CourseElement& ballElement = *scene.front();
    Picture picture{ballElement.position(),
                    ballElement.radius(),
                    camera.eye(),
                    camera.target(),
                    camera.up(),
                    !moving,
                    club.position(),
                    club.aimAngle(),
                    club.swingAngle(),
                    {viewport[0], viewport[1], viewport[2], viewport[3]},
                    projection,
                    previewShown,
                    preview != nullptr ? *preview : StrokePreview{},
                    overlayPicture(now, preview, replayWatched)};
    keepTextClear(picture);
    return picture;
}

PixelBox changedBox(const Picture& shown, const Picture& next) {
    Picture onlyTheBallMoved = shown;
    onlyTheBallMoved.ball = next.ball;
    if (onlyTheBallMoved != next) {
        return wholeBox(next);
    }
    if (shown.ball == next.ball) {
        return PixelBox{};
    }
    const BallOnScreen before = projectBall(shown, shown.ball);
    const BallOnScreen after = projectBall(next, next.ball);
    if (!before.visible && !after.visible) {
        return PixelBox{};
    }
    BallOnScreen both = before.visible ? before : after;
    for (const BallOnScreen& at : {before, after}) {
        if (at.visible) {
            both.left = std::min(both.left, at.left);
            both.bottom = std::min(both.bottom, at.bottom);
            both.right = std::max(both.right, at.right);
            both.top = std::max(both.top, at.top);
        }
    }
    // Pixels whose centres the ball can cover, widened, within the viewport.
    const PixelBox whole = wholeBox(next);
    const auto clampTo = [](double value, int low, int high) {
        return static_cast<int>(
            std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
    };
    const int left = clampTo(std::floor(both.left) - ballBoxMargin, whole.x, whole.x + whole.width);
    const int bottom =
        clampTo(std::floor(both.bottom) - ballBoxMargin, whole.y, whole.y + whole.height);
    const int right =
        clampTo(std::ceil(both.right) + ballBoxMargin, whole.x, whole.x + whole.width);
    const int top = clampTo(std::ceil(both.top) + ballBoxMargin, whole.y, whole.y + whole.height);
    if (right <= left || top <= bottom) {
        return PixelBox{};
    }
    return PixelBox{left, bottom, right - left, top - bottom};
}
