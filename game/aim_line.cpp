#include "game/aim_line.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "game/stroke.h"
#include "physics/course_element.h"

namespace {

// World units between the ground under the ball and the line: enough for the
// depth buffer to keep the line above the grass at any distance in view.
constexpr double lineHeight = 0.03;
// A swing step down to the bottom: every strike's swing speed has this sign,
// and the direction does not depend on its size.
constexpr double strikeSwing = -10.0;
// The line is this many pixels wide per 200 pixels of the window's smaller side,
// and never thinner than 2.
constexpr int pixelsPerWidth = 200;

}  // namespace

bool AimLine::operator==(const AimLine& other) const {
    return from == other.from && to == other.to;
}

AimLine aimLine(const CourseElement& restingBall) {
    const Vector3 stroke = strikeVelocity(strikeSwing);
    Vector3 direction(stroke.x, 0, stroke.z);
    direction.setLength(aimLineLength);
    const Vector3 at = restingBall.position();
    const Vector3 from(at.x, at.y - restingBall.radius() + lineHeight, at.z);
    return AimLine{from, from + direction};
}

int groundLineWidth() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return std::max(2, std::min(viewport[2], viewport[3]) / pixelsPerWidth);
}

void drawAimLine(const AimLine& line) {
    const int width = groundLineWidth();

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(static_cast<float>(width));
    glColor3f(1, 1, 0);
    glBegin(GL_LINES);
    glVertex3d(line.from.x, line.from.y, line.from.z);
    glVertex3d(line.to.x, line.to.y, line.to.z);
    glEnd();
    glPopAttrib();
}
