/*
 * Prints a vector on one line and flushes standard output.
 */
#include "math/vector3.h"

#include <iostream>

void Vector3::print() const {
    std::cout << "x: " << x << " y: " << y << " z: " << z << std::endl;
}
