/*
 * Checks a ball on two levels: first its numbers, read back through its accessors, then its
 * drawing, rendered under GlContextTest and judged by single pixels read back. The drawing tests
 * set the visible plane, draw, and only then read pixels, because each expected pixel is worked
 * out from that plane's bounds.
 */
#include <cmath>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "math/vector3.h"
#include "physics/ball.h"
#include "tests/support/gl_context.h"
#include "tests/support/vector_expectations.h"

namespace {

TEST(BallTest, NewBallState) {
    const Ball ball;
    expectVector(ball.position(), Vector3(0, 0, 0));
    expectVector(ball.center(), Vector3(0, 0, 0));
    expectVector(ball.velocity(), Vector3(-0.01, 0, -0.01));
    expectVector(ball.acceleration(), Vector3(0, 0, 0));
    EXPECT_EQ(ball.radius(), 0.1);
    EXPECT_FALSE(ball.resting);
    // The normal is the velocity divided by its length: (-0.01, 0, -0.01) over 0.01·√2 gives -1/√2
    // in x and z.
    expectVector(ball.normal(), Vector3(-1 / std::sqrt(2.0), 0, -1 / std::sqrt(2.0)));
    EXPECT_FALSE(ball.touches(&ball));
}

TEST(BallTest, StoresCopiesOfItsVectors) {
    Ball ball;
    Vector3 velocity(1, 2, 3);
    ball.setPosition(Vector3(4, 5, 6));
    ball.setVelocity(velocity);
    ball.setAcceleration(Vector3(0, -9.8, 0));
    ball.setPattern(3, Vector3(1, 0, 0), Vector3(0, 0, 1));
    // Both doublings come after the setters and must not reach the ball: one changes the caller's
    // vector, the other the value velocity() returned. A getter returning a reference would give
    // (2, 4, 6) below.
    velocity *= 2.0;
    ball.velocity() *= 2.0;

    expectVector(ball.position(), Vector3(4, 5, 6));
    expectVector(ball.center(), Vector3(4, 5, 6));
    expectVector(ball.velocity(), Vector3(1, 2, 3));
    expectVector(ball.acceleration(), Vector3(0, -9.8, 0));

    // A zero velocity has no direction, so the normal is NaN. NaN equals nothing, itself included,
    // hence isnan.
    ball.setVelocity(Vector3(0, 0, 0));
    EXPECT_TRUE(std::isnan(ball.normal().x));
}

class BallDrawTest : public GlContextTest {};

TEST_F(BallDrawTest, DrawsAWhiteDiscAtItsPositionAndRestoresTheMatrix) {
    // The unit square of the plane z = 0 on 64 × 64 pixels: the ball's
    // radius of 0.1 is 6.4 pixels.
    lookAtPlane(0, 1, 0, 1);
    Ball ball;
    ball.setPosition(Vector3(0.25, 0.625, 0));
    ball.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    struct Case {
        const char* name;
        int x, y;
        std::array<int, 3> color;
    };
    // The position times 64 puts the centre at pixel (16, 40). Pixel 21 is 5 to the right, within
    // 6.4; pixel 24 is 8 away, outside.
    const Case cases[] = {
        {"centre", 16, 40, {255, 255, 255}},
        {"inside, right", 21, 40, {255, 255, 255}},
        {"inside, below", 16, 35, {255, 255, 255}},
        {"outside, right", 24, 40, {0, 0, 0}},
        {"outside, above", 16, 48, {0, 0, 0}},
        {"where the origin is", 1, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(colorNear(pixel(c.x, c.y), c.color));
    }

    GLdouble matrix[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
    }
}

TEST_F(BallDrawTest, CarriesTextureCoordinatesForTheBoundTexture) {
    // A texture of two texels, red and blue: with coordinates that vary over
    // the sphere, both show; with none, the whole disc would take one.
    const unsigned char texels[] = {255, 0, 0, 0, 0, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    // The default minifying filter needs mipmaps, and with level 0 alone the texture would be
    // incomplete and not applied. Nearest sampling also keeps each pixel purely red or blue.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);

    lookAtPlane(-0.125, 0.125, -0.125, 0.125);
    Ball ball;
    ball.draw();
    // Pixels 16 and 48 lie at x = -0.0625 and +0.0625, both within the radius of 0.1.
    const std::array<int, 3> left = pixel(16, 32);
    const std::array<int, 3> right = pixel(48, 32);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::array<int, 3> red = {255, 0, 0};
    const std::array<int, 3> blue = {0, 0, 255};
    EXPECT_TRUE(colorNear(left, red) || colorNear(left, blue));
    EXPECT_TRUE(colorNear(right, red) || colorNear(right, blue));
    EXPECT_NE(left, right);
}

}  // namespace
