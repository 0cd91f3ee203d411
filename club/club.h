#pragma once

#include "math/vector3.h"

// The putter: where it stands, where it aims, how far it is swung back, and
// its drawing (a textured shaft and a grey head). Angles are in degrees.
class Club {
public:
    // Aim angle 0, swing angle and previous swing angle 26. Reads the club's
    // picture, "club.bmp", from the working directory.
    explicit Club(Vector3 position);
    ~Club();
    Club(const Club&) = delete;
    Club& operator=(const Club&) = delete;

    // Uploads the picture, rebuilds the display list for the current
    // placement and calls it. Leaves the placement on the model-view matrix
    // and texturing disabled.
    void draw();

    void setPosition(Vector3 position);
    // Aim angle 0, swing angle and previous swing angle 26.
    void reset();
    // Adds degrees to the aim angle, which is never brought into a range.
    void turn(double degrees);
    // Adds degrees to the swing angle, kept within 6 to 135; remembers the
    // angle before the call.
    void swing(double degrees);

    double aimAngle() const;
    double swingAngle() const;
    double previousSwingAngle() const;
    // The change made by the last swing, after clamping.
    double swingSpeed() const;

private:
    // Left for the club's own source to fill in.
};
