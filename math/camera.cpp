/*
 * Keeps the viewpoint and moves the eye about the target, by angle or by distance. The orbit angle
 * is stored apart from the eye, and only the constructor, orbitFromEye and orbit change it.
 */
#include "math/camera.h"

#include <cmath>

Camera::Camera() : eyePoint(8, 8, 8), targetPoint(5, 0, 5), upVector(0, 1, 0), angle(0) {
    const double dx = eyePoint.x - targetPoint.x;
    const double dz = eyePoint.z - targetPoint.z;
    // Both differences are 3 here, so the angle is π/4, the same as orbitFromEye would find.
    angle = std::atan(dx / dz);
}

Vector3 Camera::eye() const {
    return eyePoint;
}

Vector3 Camera::target() const {
    return targetPoint;
}

Vector3 Camera::up() const {
    return upVector;
}

void Camera::setEye(double x, double y, double z) {
    eyePoint = Vector3(x, y, z);
}

void Camera::setTarget(double x, double y, double z) {
    targetPoint = Vector3(x, y, z);
}

void Camera::setUp(double x, double y, double z) {
    upVector = Vector3(x, y, z);
}

void Camera::orbitFromEye() {
    angle = std::atan2(eyePoint.z - targetPoint.z, eyePoint.x - targetPoint.x);
}

void Camera::orbit(double delta) {
    angle = angle + delta;
    const double dx = eyePoint.x - targetPoint.x;
    const double dz = eyePoint.z - targetPoint.z;
    // The radius is horizontal only, so the eye keeps its height.
    const double r = std::sqrt(dx * dx + dz * dz);
    eyePoint.x = targetPoint.x + r * std::cos(angle);
    eyePoint.z = targetPoint.z + r * std::sin(angle);
}

void Camera::zoom(double factor) {
    // Within the limits the factor is applied as it is; a zoom that would
    // cross one stops on it, and a camera already past it goes no further.
    const double distance = (eyePoint - targetPoint).length();
    // From distance 30 a factor of 2 would reach 60, so it becomes 40 / 30. Testing the factor's
    // direction first lets a camera beyond one limit still zoom back towards the other.
    const double zoomed = factor * distance;
    if (factor > 1 && zoomed > farthestZoom) {
        if (distance >= farthestZoom) {
            return;
        }
        factor = farthestZoom / distance;
    } else if (factor < 1 && zoomed < nearestZoom) {
        if (distance <= nearestZoom) {
            return;
        }
        factor = nearestZoom / distance;
    }
    setEye(targetPoint.x + factor * (eyePoint.x - targetPoint.x),
           targetPoint.y + factor * (eyePoint.y - targetPoint.y),
           targetPoint.z + factor * (eyePoint.z - targetPoint.z));
}

double Camera::orbitAngle() const {
    return angle;
}
