#pragma once

// The value type of every point, direction, velocity, acceleration and colour
// of the game. Colours are (red, green, blue) in x, y, z, 1 being full.
// All arithmetic is IEEE double precision, in exactly the order written in
// vector3.cpp: the physics depends on it to the last bit.
struct Vector3 {
    double x;
    double y;  // the world's vertical axis: gravity acts along minus y
    double z;

    Vector3(double x, double y, double z);

    Vector3& operator+=(const Vector3& other);
    Vector3& operator-=(const Vector3& other);
    Vector3& operator*=(double factor);

    Vector3 operator+(const Vector3& other) const;
    // Left minus right.
    Vector3 operator-(const Vector3& other) const;
    // Only this order exists: vector on the left. Negate with * -1.0.
    Vector3 operator*(double factor) const;

    double length() const;

    // Scales the vector to the given length; a negative length reverses it.
    // The zero vector has no direction: its components become not-a-number.
    // The triangle's contact test depends on that, so it is not guarded.
    void setLength(double newLength);

    // Writes "x: X y: Y z: Z" and a line end to standard output, for debugging.
    void print() const;
};

double dot(const Vector3& a, const Vector3& b);

// The right-handed cross product a × b.
Vector3 cross(const Vector3& a, const Vector3& b);
