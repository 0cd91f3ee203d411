/*
 * Narrows double-precision vectors to the floats of OpenGL's immediate mode.
 */
#include "course/piece_drawing.h"

#include <GL/gl.h>

void drawVertex(const Vector3& point) {
    glVertex3f(static_cast<float>(point.x), static_cast<float>(point.y),
               static_cast<float>(point.z));
}

// The colour stays current, so one call serves every vertex until the next.
void setDrawColor(const Vector3& color) {
    glColor3f(static_cast<float>(color.x), static_cast<float>(color.y),
              static_cast<float>(color.z));
}
