/*
 * Checks how the camera's eye moves around a fixed target. Orbiting turns the eye about the
 * vertical line through the target by a stored angle, and zooming scales its distance from the
 * target between two limits. The stored angle is separate from the eye, so placing the eye
 * directly leaves it unchanged until orbitFromEye takes it from the eye again; several cases
 * depend on that order of calls.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "math/camera.h"
#include "tests/support/vector_expectations.h"

namespace {

const double quarterTurn = std::atan(1.0);  // π/4
const double root2 = std::sqrt(2.0);

TEST(CameraTest, DefaultView) {
    const Camera camera;
    expectNear(camera.eye(), Vector3(8, 8, 8));
    expectNear(camera.target(), Vector3(5, 0, 5));
    expectNear(camera.up(), Vector3(0, 1, 0));
    // The eye is 3 away from the target in both x and z, which makes an angle of 45 degrees.
    EXPECT_DOUBLE_EQ(camera.orbitAngle(), quarterTurn);
}

// Each case starts from the default camera. The target and up vector never move.
TEST(CameraTest, OrbitAndZoomMoveOnlyTheEye) {
    struct Case {
        const char* name;
        // Runs on a fresh camera, so the calls within one case build on each other but not on
        // those of another case.
        std::function<void(Camera&)> act;
        Vector3 eye;
        double angle;
    };
    // The horizontal distance from eye to target, √(3² + 3²). Orbiting keeps it and the eye's
    // height.
    const double r = 3 * root2;
    // Zooming scales the whole offset (3, 8, 3), height included: by 0.98 it becomes (2.94, 7.84,
    // 2.94), so the eye is at (7.94, 7.84, 7.94). The offset's length is √82, by which the limit
    // cases divide to get a direction of length 1. An eye placed beyond the farthest distance is
    // not pulled back to it: zooming out leaves it at 60, zooming in gives 58.8.
    const Case cases[] = {
        {"orbit by nothing", [](Camera& c) { c.orbit(0); }, Vector3(8, 8, 8), quarterTurn},
        {"orbit left", [](Camera& c) { c.orbit(0.01); },
         Vector3(5 + r * std::cos(quarterTurn + 0.01), 8, 5 + r * std::sin(quarterTurn + 0.01)),
         quarterTurn + 0.01},
        {"orbit right twice", [](Camera& c) { c.orbit(-0.01); c.orbit(-0.01); },
         Vector3(5 + r * std::cos(quarterTurn - 0.02), 8, 5 + r * std::sin(quarterTurn - 0.02)),
         quarterTurn - 0.02},
        {"orbit by pi/4 onto the line x = 5", [](Camera& c) { c.orbit(quarterTurn); },
         Vector3(5, 8, 5 + r), 2 * quarterTurn},
        {"zoom in", [](Camera& c) { c.zoom(0.98); }, Vector3(7.94, 7.84, 7.94), quarterTurn},
        {"zoom in and out again", [](Camera& c) { c.zoom(0.98); c.zoom(1.02); },
         Vector3(7.9988, 7.9968, 7.9988), quarterTurn},
        {"setEye keeps the angle, so the next orbit jumps",
         [](Camera& c) { c.setEye(5, 8, 10); c.orbit(0); },
         Vector3(5 + 5 / root2, 8, 5 + 5 / root2), quarterTurn},
        {"orbitFromEye after setEye: the next orbit starts where the eye is",
         [](Camera& c) { c.setEye(5, 8, 10); c.orbitFromEye(); c.orbit(0); }, Vector3(5, 8, 10),
         2 * quarterTurn},
        {"orbitFromEye behind the target, then one step left",
         [](Camera& c) { c.setEye(1, 8, 2); c.orbitFromEye(); c.orbit(0.01); },
         Vector3(5 + 5 * std::cos(std::atan2(-3.0, -4.0) + 0.01), 8,
                 5 + 5 * std::sin(std::atan2(-3.0, -4.0) + 0.01)),
         std::atan2(-3.0, -4.0) + 0.01},
        {"eye above the target stays put", [](Camera& c) { c.setEye(5, 9, 5); c.orbit(0.3); },
         Vector3(5, 9, 5), quarterTurn + 0.3},
        {"200 zooms out stop at the farthest distance",
         [](Camera& c) { for (int i = 0; i < 200; ++i) c.zoom(1.02); },
         Vector3(5, 0, 5) + Vector3(3, 8, 3) * (Camera::farthestZoom / std::sqrt(82.0)),
         quarterTurn},
        {"200 zooms in stop at the nearest distance",
         [](Camera& c) { for (int i = 0; i < 200; ++i) c.zoom(0.98); },
         Vector3(5, 0, 5) + Vector3(3, 8, 3) * (Camera::nearestZoom / std::sqrt(82.0)),
         quarterTurn},
        {"from past the farthest, only nearer",
         [](Camera& c) { c.setEye(5, 60, 5); c.zoom(1.02); c.zoom(0.98); }, Vector3(5, 58.8, 5),
         quarterTurn},
        {"zoom after orbit keeps the eye's direction",
         [](Camera& c) { c.orbit(quarterTurn); c.zoom(2); }, Vector3(5, 16, 5 + 2 * r),
         2 * quarterTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        c.act(camera);
        expectNear(camera.eye(), c.eye);
        // The angle is compared far more tightly than a position would need, leaving room only for
        // a few rounding steps.
        EXPECT_NEAR(camera.orbitAngle(), c.angle, 1e-15);
        expectNear(camera.target(), Vector3(5, 0, 5));
        expectNear(camera.up(), Vector3(0, 1, 0));
    }
}

}  // namespace
