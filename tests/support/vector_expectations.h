#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "math/vector3.h"

// Component-wise comparisons of vectors, each reporting the component that
// differs and both vectors to the last bit.

inline std::string exactText(const Vector3& v) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.17g, %.17g, %.17g)", v.x, v.y, v.z);
    return text;
}

inline std::string differ(const Vector3& actual, const Vector3& expected) {
    return exactText(actual) + " is not " + exactText(expected);
}

// Within four units in the last place.
inline void expectVector(const Vector3& actual, const Vector3& expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x) << differ(actual, expected);
    EXPECT_DOUBLE_EQ(actual.y, expected.y) << differ(actual, expected);
    EXPECT_DOUBLE_EQ(actual.z, expected.z) << differ(actual, expected);
}

// To the last bit.
inline void expectExactly(const Vector3& actual, const Vector3& expected) {
    EXPECT_EQ(actual.x, expected.x) << differ(actual, expected);
    EXPECT_EQ(actual.y, expected.y) << differ(actual, expected);
    EXPECT_EQ(actual.z, expected.z) << differ(actual, expected);
}

// Within the tolerance, 1e-12 world units unless given.
inline void expectNear(const Vector3& actual, const Vector3& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << differ(actual, expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << differ(actual, expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << differ(actual, expected);
}
