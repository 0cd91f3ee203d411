#include "math/vector3.h"

#include <cmath>
#include <iostream>

Vector3::Vector3(double x, double y, double z) : x(x), y(y), z(z) {}

Vector3& Vector3::operator+=(const Vector3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Vector3& Vector3::operator-=(const Vector3& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Vector3& Vector3::operator*=(double factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

Vector3 Vector3::operator+(const Vector3& other) const {
    return Vector3(x + other.x, y + other.y, z + other.z);
}

Vector3 Vector3::operator-(const Vector3& other) const {
    return Vector3(x - other.x, y - other.y, z - other.z);
}

Vector3 Vector3::operator*(double factor) const {
    return Vector3(x * factor, y * factor, z * factor);
}

double Vector3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Vector3::setLength(double newLength) {
    // The length is taken once, before any component changes.
    const double currentLength = length();
    x = (newLength / currentLength) * x;
    y = (newLength / currentLength) * y;
    z = (newLength / currentLength) * z;
}

void Vector3::print() const {
    std::cout << "x: " << x << " y: " << y << " z: " << z << std::endl;
}

double dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
