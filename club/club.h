#pragma once

#include "club/bitmap.h"
#include "club/bitmap_info_header.h"
#include "math/vector3.h"

struct GLUquadric;

// The swing's angles, degrees: where a reset club rests, and the range that
// swing keeps it within.
constexpr double restingSwing = 26;
constexpr double highestSwing = 135;
constexpr double lowestSwing = 6;

// The swing angle that swinging from angle by degrees gives: kept within
// lowestSwing to highestSwing.
double swungAngle(double angle, double degrees);

// The putter: where it stands, where it aims, how far it is swung back, and
// its drawing (a textured shaft and a grey head). Angles are in degrees.
class Club {
public:
    // Aim angle 0, swing angle and previous swing angle 26. The club's
    // picture, "club.bmp", is read from the game's data folder
    // (findDataFile) at the first draw; without a usable one the shaft is
    // drawn white.
    explicit Club(Vector3 position);
    ~Club();
    Club(const Club&) = delete;
    Club& operator=(const Club&) = delete;

    // Applies the placement for the current angles and calls the model's
    // display list; the first draw reads the picture, uploads it into the
    // club's texture and compiles the list, both for the context current then.
    // Leaves the placement on the model-view matrix, texturing disabled and
    // the club's texture bound.
    void draw();

    void setPosition(Vector3 position);
    // Aim angle 0, swing angle and previous swing angle 26.
    void reset();
    // Swing angle and previous swing angle 26, as after reset; the aim kept.
    void resetSwing();
    // The three angles as they were read from the club: a replay watched in
    // the middle of a round gives the club back as it was.
    void restoreAngles(double aim, double swing, double previousSwing);
    // Adds degrees to the aim angle, which is never brought into a range.
    void turn(double degrees);
    // Adds degrees to the swing angle, kept within 6 to 135; remembers the
    // angle before the call.
    void swing(double degrees);

    Vector3 position() const;
    double aimAngle() const;
    double swingAngle() const;
    double previousSwingAngle() const;
    // The change made by the last swing, after clamping.
    double swingSpeed() const;

    // The OpenGL name of the display list of the last draw; 0 before the
    // first. Between two draws the club holds exactly this one list.
    unsigned displayListName() const;
    // The OpenGL texture name; 0 until the first draw when the club was
    // built while no rendering context was current.
    unsigned textureName() const;

private:
    // The picture into the club's texture object, once.
    void loadTexture();
    // The model's origin, orientation and size for the current angles.
    void applyPlacement() const;
    void drawShaft() const;
    void drawHead() const;

    Vector3 positionPoint;  // where the club stands: the ball it is placed at
    double aimDegrees;  // about the vertical axis
    double swingDegrees;  // swung back, 6 to 135
    double previousSwingDegrees;  // before the last swing
    int clubLength;  // world units: the swing radius; the model is scaled by clubLength / 55
    unsigned displayList;
    unsigned texture;
    GLUquadric* quadric;
    BitmapInfoHeader imageHeader;
    PixelBuffer pixels;  // empty until the first draw reads "club.bmp", and once uploaded
    bool textureLoaded;
};
