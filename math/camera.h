#pragma once

#include "math/vector3.h"

// The viewpoint of every frame: eye, target and up, as handed to the
// look-at, and an orbit angle about the target in the horizontal plane.
class Camera {
public:
    // Eye (8, 8, 8), target (5, 0, 5), up (0, 1, 0); the orbit angle is
    // computed from them (π/4). Touches no OpenGL state.
    Camera();

    Vector3 eye() const;
    Vector3 target() const;
    Vector3 up() const;

    // Replace a vector; the orbit angle is kept, so the first orbit after a
    // setEye may make the view jump, unless orbitFromEye follows.
    void setEye(double x, double y, double z);
    void setTarget(double x, double y, double z);
    void setUp(double x, double y, double z);

    // The orbit angle becomes the one at which the eye stands about the
    // target now, so that the next orbit turns the view by its delta alone.
    // Moves nothing; with the eye straight above the target the angle is 0.
    void orbitFromEye();

    // Adds delta (radians) to the orbit angle and puts the eye at that angle
    // on its horizontal circle about the target: cosine to x, sine to z.
    void orbit(double delta);
    // Scales the eye's offset from the target by the factor, but never past
    // the nearest and farthest zoom: the whole course stays within the far
    // plane, also after a re-aim that keeps the eye's height.
    void zoom(double factor);

    // The eye's distance from the target that zooming keeps to, world units.
    static constexpr double nearestZoom = 1.0;
    static constexpr double farthestZoom = 40.0;

    // Radians.
    double orbitAngle() const;

private:
    Vector3 eyePoint;
    Vector3 targetPoint;
    Vector3 upVector;
    double angle;  // radians
};
