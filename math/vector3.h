#pragma once

#include <cmath>

// The value type of every point, direction, velocity, acceleration and colour
// of the game. Colours are (red, green, blue) in x, y, z, 1 being full.
// All arithmetic is IEEE double precision, in exactly the order written
// below: the physics depends on it to the last bit. The bodies are inline so
// that the contact tests, run for every piece in every step, pay no calls.
struct Vector3 {
    double x;
    double y;  // the world's vertical axis: gravity acts along minus y
    double z;

    Vector3(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    Vector3& operator+=(const Vector3& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }

    Vector3& operator-=(const Vector3& other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }

    Vector3& operator*=(double factor) {
        x *= factor;
        y *= factor;
        z *= factor;
        return *this;
    }

    Vector3 operator+(const Vector3& other) const {
        return Vector3(x + other.x, y + other.y, z + other.z);
    }

    // Left minus right.
    Vector3 operator-(const Vector3& other) const {
        return Vector3(x - other.x, y - other.y, z - other.z);
    }

    // Only this order exists: vector on the left. Negate with * -1.0.
    Vector3 operator*(double factor) const {
        return Vector3(x * factor, y * factor, z * factor);
    }

    double length() const { return std::sqrt(x * x + y * y + z * z); }

    // Scales the vector to the given length; a negative length reverses it.
    // The zero vector has no direction: its components become not-a-number.
    // The triangle's contact test depends on that, so it is not guarded.
    void setLength(double newLength) {
        // The length is taken once, before any component changes.
        const double currentLength = length();
        x = (newLength / currentLength) * x;
        y = (newLength / currentLength) * y;
        z = (newLength / currentLength) * z;
    }

    // Writes "x: X y: Y z: Z" and a line end to standard output, for debugging.
    void print() const;
};

// Component by component, as doubles compare: 0 equals -0, and a
// not-a-number component equals nothing.
inline bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

inline double dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The right-handed cross product a × b.
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
