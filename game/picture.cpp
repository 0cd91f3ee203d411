#include "game/picture.h"

#include <GL/gl.h>

#include "app/process_state.h"
#include "game/scene.h"
#include "physics/ball.h"

bool operator==(const Picture& a, const Picture& b) {
    return a.ball == b.ball &&
           a.eye == b.eye &&
           a.target == b.target &&
           a.up == b.up &&
           a.clubShown == b.clubShown &&
           a.clubPosition == b.clubPosition &&
           a.clubAim == b.clubAim &&
           a.clubSwing == b.clubSwing &&
           a.viewport == b.viewport &&
           a.previewShown == b.previewShown &&
           (!a.previewShown || a.preview == b.preview) &&
           a.overlay == b.overlay;
}

bool operator!=(const Picture& a, const Picture& b) {
    return !(a == b);
}

Picture currentPicture(Scene& scene, bool moving, std::int64_t now) {
    // Without a current context the query leaves the zeros.
    std::array<GLint, 4> viewport = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // The setup made the global ball the scene's first element; the preview
    // also needs its rest flag.
    const bool previewShown = !moving && ball != nullptr && strokePreviewShown();
    const StrokePreview* preview = previewShown ? &strokePreview(scene, *ball) : nullptr;
    return Picture{scene.front()->position(),
                   camera.eye(),
                   camera.target(),
                   camera.up(),
                   !moving,
                   club.position(),
                   club.aimAngle(),
                   club.swingAngle(),
                   {viewport[0], viewport[1], viewport[2], viewport[3]},
                   previewShown,
                   preview != nullptr ? *preview : StrokePreview{},
                   overlayPicture(now, preview)};
}
