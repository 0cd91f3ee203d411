/*
 * Pins down Vector3's arithmetic: setting a length, dot and cross products, the operators and the
 * text print() writes. The tests share no variables, so they can run in any order. Only the print
 * test touches something process-wide, the buffer of std::cout, and it puts that back. Table rows
 * run under SCOPED_TRACE, so a failure names its row.
 */
#include <cmath>
#include <sstream>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "math/vector3.h"
#include "tests/support/vector_expectations.h"

namespace {

TEST(Vector3Test, SetLengthScalesOrReversesAndTurnsZeroIntoNotANumber) {
    struct Case {
        const char* name;
        Vector3 start;
        double length;
        Vector3 expected;
    };
    // (3, 4, 0) is 5 long, so length 10 doubles it and -1 multiplies it by -1/5, giving (-0.6,
    // -0.8, 0).
    const Case cases[] = {
        {"longer", Vector3(3, 4, 0), 10, Vector3(6, 8, 0)},
        {"reversed", Vector3(3, 4, 0), -1, Vector3(-0.6, -0.8, 0)},
        {"unit", Vector3(0, 0, 2), 1, Vector3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 v = c.start;
        v.setLength(c.length);
        expectVector(v, c.expected);
    }

    // A zero vector has no direction to scale, so callers must expect NaN in all three components.
    // NaN equals nothing, itself included, hence isnan.
    Vector3 zero(0, 0, 0);
    zero.setLength(1.0);
    EXPECT_TRUE(std::isnan(zero.x));
    EXPECT_TRUE(std::isnan(zero.y));
    EXPECT_TRUE(std::isnan(zero.z));
}

TEST(Vector3Test, LengthDotAndCross) {
    EXPECT_EQ(Vector3(3, 4, 0).length(), 5.0);
    const Vector3 a(1, -2, 3);
    // The square root of 14 is rounded, so its square may miss 14 by a few last bits.
    EXPECT_DOUBLE_EQ(dot(a, a), a.length() * a.length());
    EXPECT_EQ(dot(Vector3(1, 0, 0), Vector3(0, 5, 0)), 0.0);

    struct Case {
        const char* name;
        Vector3 a, b, expected;
    };
    const Case cases[] = {
        {"x cross y", Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"y cross x", Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {"parallel", Vector3(1, 2, 3), Vector3(2, 4, 6), Vector3(0, 0, 0)},
        {"itself", Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVector(cross(c.a, c.b), c.expected);
    }
}

TEST(Vector3Test, OperatorsChangeOnlyTheirLeftOperandWhenAssigning) {
    const Vector3 a(1, 2, 3);
    const Vector3 b(0.5, -1, 4);
    expectVector(a + b, Vector3(1.5, 1, 7));
    expectVector(a - b, Vector3(0.5, 3, -1));
    expectVector(a * -2.0, Vector3(-2, -4, -6));
    expectVector(a, Vector3(1, 2, 3));
    expectVector(b, Vector3(0.5, -1, 4));

    Vector3 c = a;
    c -= b;
    expectVector(c, Vector3(0.5, 3, -1));
    c += b;
    expectVector(c, a);
    c *= 3.0;
    expectVector(c, Vector3(3, 6, 9));
    expectVector(b, Vector3(0.5, -1, 4));
}

TEST(Vector3Test, PrintWritesTheThreeLabelledComponentsOnOneLine) {
    std::ostringstream captured;
    // The buffer must go back before captured is destroyed, or std::cout would keep a dangling
    // pointer.
    std::streambuf* original = std::cout.rdbuf(captured.rdbuf());
    Vector3(1, 2, 3).print();
    Vector3(5.4, 0.5, 6.9).print();
    std::cout.rdbuf(original);
    EXPECT_EQ(captured.str(), "x: 1 y: 2 z: 3\nx: 5.4 y: 0.5 z: 6.9\n");
}

}  // namespace
