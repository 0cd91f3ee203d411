#pragma once

#include <array>

#include <gtest/gtest.h>

// A real OpenGL context without a display: SDL's offscreen driver on Mesa's
// software renderer. One context for the whole test program; every test
// starts with a black, cleared frame, identity matrices and no texturing.
class GlContextTest : public ::testing::Test {
public:
    // The view every test starts with.
    static constexpr int width = 64;
    static constexpr int height = 64;
    // The drawing surface, square, as large as the game's window: a test may
    // widen the view to it.
    static constexpr int surfaceSize = 400;

protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // An orthographic view down minus z onto the rectangle [left, right] ×
    // [bottom, top] of the plane z = 0 (depth from z = 10 to z = -10).
    static void lookAtPlane(double left, double right, double bottom, double top);

    // The red, green and blue bytes of one pixel of the current frame,
    // counted from the bottom-left corner. The context is single-buffered:
    // read before any swap.
    static std::array<int, 3> pixel(int x, int y);
};

// True when each channel is within tolerance of the expected value.
::testing::AssertionResult colorNear(const std::array<int, 3>& actual,
                                     const std::array<int, 3>& expected, int tolerance = 2);
