#include "game/picture.h"

#include <GL/gl.h>

#include "app/process_state.h"
#include "physics/course_element.h"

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
           a.overlay == b.overlay;
}

bool operator!=(const Picture& a, const Picture& b) {
    return !(a == b);
}

Picture currentPicture(const CourseElement& ballElement, bool moving, std::int64_t now) {
    // Without a current context the query leaves the zeros.
    std::array<GLint, 4> viewport = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return Picture{ballElement.position(),
                   camera.eye(),
                   camera.target(),
                   camera.up(),
                   !moving,
                   club.position(),
                   club.aimAngle(),
                   club.swingAngle(),
                   {viewport[0], viewport[1], viewport[2], viewport[3]},
                   overlayPicture(now)};
}
