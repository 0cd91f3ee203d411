#include "game/flag.h"

#include <cmath>

#include <GL/gl.h>

#include "course/piece_drawing.h"

namespace {

// World units: the pole's width, thin as a line on the ground at the usual distance.
constexpr double poleWidth = 0.04;
// Plain colours, as the course's pieces are drawn: a white pole, apart from
// the club head's greys, and a red pennant like the plates on the far field.
const Vector3 poleColor(1, 1, 1);
const Vector3 pennantColor(1, 0, 0);

}  // namespace

Vector3 flagTop(const Vector3& cup) {
    return Vector3(cup.x, cup.y + flagPoleHeight, cup.z);
}

void drawFlag(const Vector3& cup, const Vector3& eye) {
    // Across the line of sight, in the horizontal plane: to the eye's right.
    Vector3 across(eye.z - cup.z, 0, cup.x - eye.x);
    if (across.length() == 0) {
        // Seen from straight above, the pennant flies towards plus x.
        across = Vector3(1, 0, 0);
    }
    across.setLength(1.0);
    const Vector3 top = flagTop(cup);
    const Vector3 halfPole = across * (poleWidth / 2);

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    setDrawColor(poleColor);
    drawVertex(cup - halfPole);
    drawVertex(cup + halfPole);
    drawVertex(top + halfPole);
    drawVertex(top - halfPole);
    glEnd();
    glBegin(GL_TRIANGLES);
    setDrawColor(pennantColor);
    drawVertex(top + halfPole);
    drawVertex(top + halfPole + Vector3(0, -pennantHeight / 2, 0) + across * pennantLength);
    drawVertex(top + halfPole + Vector3(0, -pennantHeight, 0));
    glEnd();
    glPopAttrib();
}
