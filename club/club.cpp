#include "club/club.h"

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/data_file.h"

namespace {

// The club's drawing has always used this value; the placement depends on it.
constexpr double pi = 3.14159;

constexpr double modelUnitsPerLength = 55.0;  // the model is 55 units per clubLength

void grey(float level) {
    glColor3f(level, level, level);
}

// One face of the head, moved to depth faceZ: its top edges in light grey,
// its bottom edge at depth bottomZ in the given grey.
void drawHeadFace(float faceZ, float bottomGrey, float bottomZ) {
    glPushMatrix();
    glTranslatef(0, 0, faceZ);
    glBegin(GL_QUAD_STRIP);
    grey(0.9f);
    glVertex3f(1, 5, 0);
    glVertex3f(9, 5, 0);
    glVertex3f(0, 4, 0);
    glVertex3f(10, 4, 0);
    grey(bottomGrey);
    glVertex3f(1, 0, bottomZ);
    glVertex3f(9, 0, bottomZ);
    glEnd();
    glPopMatrix();
}

}  // namespace

Club::Club(Vector3 position)
    : positionPoint(position),
      aimDegrees(0),
      swingDegrees(restingSwing),
      previousSwingDegrees(restingSwing),
      clubLength(1),
      displayList(0),
      texture(0),
      quadric(nullptr),
      imageHeader(),
      pixels(),
      textureLoaded(false) {
    glGenTextures(1, &texture);
    quadric = gluNewQuadric();
    gluQuadricTexture(quadric, GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
}

Club::~Club() {
    glDeleteTextures(1, &texture);
    gluDeleteQuadric(quadric);
    glDeleteLists(displayList, 1);
}

void Club::draw() {
    if (!textureLoaded) {
        loadTexture();
    }
    // Texture-unit state, not the texture's: set again in case anything
    // else drawn since has changed it.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    // The model is compiled once and placed outside its list: Mesa loses a
    // few hundred bytes each time a list that holds the shaft's cylinder is
    // compiled again, which in a frame-by-frame rebuild grows without end.
    if (displayList == 0) {
        displayList = glGenLists(1);
        glNewList(displayList, GL_COMPILE);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor3f(1, 1, 1);
        drawShaft();
        drawHead();
        glEndList();
    }
    applyPlacement();
    glCallList(displayList);
}

// Once, with the rendering context current: into the club's own texture
// object, which the model's list binds. Uploading the picture in every frame
// cost an 8192 x 8192 picture the frame rate.
void Club::loadTexture() {
    // Read here, not when the club is made: the global club is made in
    // every process of the game, the one that only checks a replay too.
    pixels = readBitmap(findDataFile("club.bmp").c_str(), &imageHeader);
    if (texture == 0) {
        // The club was built before the rendering context existed.
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // Without a picture the image is 0 × 0, which leaves texturing without
    // effect, even when the refused file's header gave a size.
    const bool hasPicture = !pixels.empty();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, hasPicture ? imageHeader.biWidth : 0,
                 hasPicture ? imageHeader.biHeight : 0, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 hasPicture ? pixels.data() : nullptr);
    // OpenGL keeps its own copy.
    PixelBuffer().swap(pixels);
    textureLoaded = true;
}

void Club::applyPlacement() const {
    const double a = aimDegrees * pi / 180;
    const double s = swingDegrees * pi / 180;
    const double length = clubLength;
    glTranslatef(static_cast<float>(positionPoint.x + length * std::sin(s) * std::sin(a) -
                                    0.1 * std::cos(a)),
                 static_cast<float>(positionPoint.y + length * (1 - std::cos(s))),
                 static_cast<float>(positionPoint.z + length * std::sin(s) * std::cos(a) +
                                    0.1 * std::sin(a)));
    glRotatef(static_cast<float>(aimDegrees), 0, 1, 0);
    glRotatef(static_cast<float>(-swingDegrees), 1, 0, 0);
    const float scale = static_cast<float>(length / modelUnitsPerLength);
    glScalef(scale, scale, scale);
}

// From its thick end, 50 units up the tilted axis through the head point
// (1, 4, 0), down to its thin end just above that point; drawn with the picture.
void Club::drawShaft() const {
    glPushMatrix();
    glTranslatef(1, 4, 0);
    glRotatef(10, 0, 0, 1);
    glTranslatef(0, 50, 0);
    glRotatef(90, 1, 0, 0);
    gluCylinder(quadric, 2.0, 1.0, 49.5, 16, 32);
    glPopMatrix();
}

// A grey six-sided block 10 wide and 5 high: front face, back face, rim.
void Club::drawHead() const {
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);

    drawHeadFace(1, 0.4f, -0.5f);
    drawHeadFace(-1, 0.5f, 0.1f);

    glBegin(GL_QUAD_STRIP);
    grey(0.8f);
    glVertex3f(1, 5, -1);
    glVertex3f(1, 5, 1);
    glVertex3f(9, 5, -1);
    glVertex3f(9, 5, 1);
    grey(0.9f);
    glVertex3f(10, 4, -1);
    glVertex3f(10, 4, 1);
    grey(0.3f);
    glVertex3f(9, 0, -0.9f);
    glVertex3f(9, 0, 0.5f);
    glVertex3f(1, 0, -0.9f);
    glVertex3f(1, 0, 0.5f);
    grey(0.9f);
    glVertex3f(0, 4, -1);
    glVertex3f(0, 4, 1);
    grey(0.8f);
    glVertex3f(1, 5, -1);
    glVertex3f(1, 5, 1);
    glEnd();

    glPopMatrix();
}

void Club::setPosition(Vector3 newPosition) {
    positionPoint = newPosition;
}

void Club::reset() {
    resetSwing();
    aimDegrees = 0;
}

void Club::resetSwing() {
    swingDegrees = restingSwing;
    previousSwingDegrees = restingSwing;
}

void Club::restoreAngles(double aim, double swing, double previousSwing) {
    aimDegrees = aim;
    swingDegrees = swing;
    previousSwingDegrees = previousSwing;
}

void Club::turn(double degrees) {
    aimDegrees = aimDegrees + degrees;
}

double swungAngle(double angle, double degrees) {
    const double swung = angle + degrees;
    if (swung > highestSwing) {
        return highestSwing;
    }
    if (swung < lowestSwing) {
        return lowestSwing;
    }
    return swung;
}

void Club::swing(double degrees) {
    previousSwingDegrees = swingDegrees;
    swingDegrees = swungAngle(swingDegrees, degrees);
}

Vector3 Club::position() const {
    return positionPoint;
}

double Club::aimAngle() const {
    return aimDegrees;
}

double Club::swingAngle() const {
    return swingDegrees;
}

double Club::previousSwingAngle() const {
    return previousSwingDegrees;
}

double Club::swingSpeed() const {
    return swingDegrees - previousSwingDegrees;
}

unsigned Club::displayListName() const {
    return displayList;
}

unsigned Club::textureName() const {
    return texture;
}
