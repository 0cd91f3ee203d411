#include "game/picture.h"

#include <GL/gl.h>

#include "course/game_objects.h"
#include "physics/course_element.h"

namespace {

bool same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

bool operator==(const Picture& a, const Picture& b) {
    return same(a.ball, b.ball) &&
           same(a.eye, b.eye) &&
           same(a.target, b.target) &&
           same(a.up, b.up) &&
           a.clubShown == b.clubShown &&
           same(a.clubPosition, b.clubPosition) &&
           a.clubAim == b.clubAim &&
           a.clubSwing == b.clubSwing &&
           a.viewport == b.viewport;
}

bool operator!=(const Picture& a, const Picture& b) {
    return !(a == b);
}

Picture currentPicture(const CourseElement& ball, bool ballMoving) {
    // Without a current context the query leaves the zeros.
    std::array<GLint, 4> viewport = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return Picture{ball.position(),
                   camera.eye(),
                   camera.target(),
                   camera.up(),
                   !ballMoving,
                   club.position(),
                   club.aimAngle(),
                   club.swingAngle(),
                   {viewport[0], viewport[1], viewport[2], viewport[3]}};
}
