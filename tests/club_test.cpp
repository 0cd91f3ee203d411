/*
 * Checks the club first as plain numbers, its swing and aim angles, and then as drawn through
 * OpenGL: the matrix it leaves behind, the display list it owns and the colours of its shaft. The
 * picture for the shaft is looked up as club.bmp in the working directory, so the drawing tests
 * switch directories around building and drawing a club to choose whether it finds one. Pixels are
 * compared between whole frames, which requires clearing the frame between drawings.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "club/bitmap.h"
#include "club/club.h"
#include "game/process_state.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/gl_context.h"

namespace {

TEST(ClubTest, SwingIsKeptWithin6To135AndItsSpeedIsTheClampedChange) {
    struct Case {
        const char* name;
        // Applied one after another. The previous angle is the one before the last swing only, not
        // the start angle.
        std::vector<double> swings;  // from the start angle 26
        double angle;
        double previous;
    };
    // In the clamped eleventh step, ten steps lead from 26 to 126 and the next would give 136. The
    // angle stops at 135, so the speed is 9 and not 10. A further step at the top changes nothing
    // and gives speed 0.
    const Case cases[] = {
        {"one step up", {10}, 36, 26},
        {"ten steps up", std::vector<double>(10, 10), 126, 116},
        {"eleventh step clamped", std::vector<double>(11, 10), 135, 126},
        {"step at the top", std::vector<double>(12, 10), 135, 135},
        {"exactly the top", {109}, 135, 26},
        {"far past the top", {1000}, 135, 26},
        {"down to the bottom from 16", {-10, -10}, 6, 16},
        {"down from 15, clamped", {-11, -10}, 6, 15},
        {"step at the bottom", {-20, -10}, 6, 6},
        {"exactly the bottom", {-20}, 6, 26},
        {"far past the bottom", {-1000}, 6, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Club club(Vector3(5, 0.5, 7));
        for (double degrees : c.swings) {
            club.swing(degrees);
        }
        // Exact comparison works because these whole numbers and their sums have no rounding in a
        // double.
        EXPECT_EQ(club.swingAngle(), c.angle);
        EXPECT_EQ(club.previousSwingAngle(), c.previous);
        EXPECT_EQ(club.swingSpeed(), c.angle - c.previous);
        EXPECT_EQ(club.aimAngle(), 0);
    }
}

TEST(ClubTest, TurnAddsWithoutWrappingAndResetRestoresTheStart) {
    struct Case {
        const char* name;
        std::vector<double> turns;
        double aim;
    };
    // Two turn steps make 11.459 degrees, which is 0.2 radian, so one step is 0.1 radian. The aim
    // may leave the range of one circle: 300 + 300 stays 600 and does not become 240.
    const Case cases[] = {
        {"twice by the turn step", {clubTurnStep, clubTurnStep}, 11.459155902616464},
        {"back and forth", {clubTurnStep, -clubTurnStep}, 0},
        {"past a full turn", {300, 300}, 600},
        {"below zero", {-30}, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Club club(Vector3(5, 0.5, 7));
        // Moves the swing angle to 26 + 30 = 56 beforehand, to show that turning leaves it alone
        // and that reset() has something to restore.
        club.swing(30);
        for (double degrees : c.turns) {
            club.turn(degrees);
        }
        EXPECT_EQ(club.aimAngle(), c.aim);
        EXPECT_EQ(club.swingAngle(), 56);

        club.reset();
        EXPECT_EQ(club.aimAngle(), 0);
        EXPECT_EQ(club.swingAngle(), 26);
        // The previous angle has to go back as well; otherwise the speed after a reset would be 26
        // - 56 = -30.
        EXPECT_EQ(club.previousSwingAngle(), 26);
        EXPECT_EQ(club.swingSpeed(), 0);
    }
}

// The game builds its club before any rendering context exists.
TEST(ClubTest, BuiltWithoutARenderingContextKeepsTheDefaultTexture) {
    // Without a current context there is no version string. Another test in the same process may
    // have made one, and then this situation cannot be tested.
    if (glGetString(GL_VERSION) != nullptr) {
        GTEST_SKIP() << "a rendering context is current in this process";
    }
    Club club(Vector3(5, 0.5, 7));
    // Name 0 stands for the default texture, and no display list ever has it, so the constructor
    // has created no OpenGL objects.
    EXPECT_EQ(club.textureName(), 0u);
    EXPECT_EQ(club.displayListName(), 0u);
}

class ClubDrawingTest : public GlContextTest {
protected:
    // Counts by asking for each name in turn, so a list with a name above 10000 would not be
    // counted.
    static int displayListCount() {
        int count = 0;
        for (GLuint name = 1; name <= 10000; ++name) {
            count += glIsList(name) ? 1 : 0;
        }
        return count;
    }

    // Draws a club standing at (0.1, 0, 0) at its start angles, seen from
    // the front (along minus z) so that the shaft crosses the frame, and
    // returns every pixel, row by row from the bottom.
    static std::vector<std::array<int, 3>> drawnShaft() {
        // The club is built, drawn and destroyed within this call, so whatever it reads from the
        // working directory is read from the one the caller has set.
        Club club(Vector3(0.1, 0, 0));
        lookAtPlane(-0.3, 0.2, 0.35, 0.85);
        club.draw();
        std::vector<std::array<int, 3>> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The pixel (x, y) ends up at index y × width + x, so two results can be compared
                // index by index.
                pixels.push_back(pixel(x, y));
            }
        }
        return pixels;
    }
};

const std::array<int, 3> white = {255, 255, 255};
const std::array<int, 3> black = {0, 0, 0};

TEST_F(ClubDrawingTest, LeavesThePlacementOnTheModelViewMatrix) {
    struct Case {
        const char* name;
        Vector3 position;
        double turn, swing;
        double translation[3];  // to float precision, with pi taken as 3.14159
    };
    // With aim a and swing angle s, the offset from the position is (sin a · sin s - 0.1 cos a, 1
    // - cos s, cos a · sin s + 0.1 sin a). The second case has a = 90 and s = 26 + 10 = 36, which
    // gives (0.588, 0.191, 0.1). In the third, 26 + 200 is clamped to 135.
    const Case cases[] = {
        {"at the start point", Vector3(5.4, 0.5, 6.9), 0, 0, {5.3, 0.6012058, 7.3383708}},
        {"aimed along plus x", Vector3(1, 2, 3), 90, 10, {1.58778469, 2.19098269, 3.10000078}},
        {"aimed back and swung high", Vector3(0, 0, 0), -45, 200,
         {-0.570711388, 1.70710537, 0.429290696}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Club club(c.position);
        club.turn(c.turn);
        club.swing(c.swing);
        glMatrixMode(GL_MODELVIEW);
        // draw() multiplies onto the current matrix and leaves the result there, so each case has
        // to start from the identity.
        glLoadIdentity();
        club.draw();

        double m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        for (int i = 0; i < 3; ++i) {
            // OpenGL stores matrices column by column, which puts the translation in elements 12
            // to 14.
            EXPECT_FLOAT_EQ(static_cast<float>(m[12 + i]), static_cast<float>(c.translation[i]));
        }
        // Turned about y by the aim angle, tilted about x by minus the swing
        // angle, scaled by 1/55; columns of the upper 3 × 3 part.
        const double a = club.aimAngle() * M_PI / 180;
        const double s = -club.swingAngle() * M_PI / 180;
        const double k = 1 / 55.0;
        const double expected[3][3] = {
            {k * std::cos(a), 0, -k * std::sin(a)},
            {k * std::sin(a) * std::sin(s), k * std::cos(s), k * std::cos(a) * std::sin(s)},
            {k * std::sin(a) * std::cos(s), -k * std::sin(s), k * std::cos(a) * std::cos(s)},
        };
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row) {
                EXPECT_NEAR(m[column * 4 + row], expected[column][row], 1e-7)
                    << "column " << column << " row " << row;
            }
            EXPECT_EQ(m[column * 4 + 3], 0);
        }
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        // A fresh stack has depth 1; a higher value would mean a push without its pop, which would
        // overflow the stack after enough frames.
        EXPECT_EQ(depth, 1);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ClubDrawingTest, HoldsExactlyOneDisplayListBetweenDraws) {
    {
        Club club(Vector3(5, 0.5, 7));
        EXPECT_EQ(displayListCount(), 0);
        club.draw();
        const GLuint first = club.displayListName();
        EXPECT_TRUE(glIsList(first));
        EXPECT_EQ(displayListCount(), 1);

        club.swing(10);
        club.draw();
        const GLuint second = club.displayListName();
        EXPECT_TRUE(glIsList(second));
        EXPECT_EQ(displayListCount(), 1);
        // The second draw may reuse the name or take a new one. If it takes a new one, the first
        // list must be gone, or each redraw would leave a list behind.
        EXPECT_TRUE(first == second || !glIsList(first));
    }
    // The club went out of scope at the brace above, while the context was still current, so its
    // destructor could delete the list.
    EXPECT_EQ(displayListCount(), 0) << "the destroyed club left its list behind";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A missing picture and a refused one look the same: a white shaft.
TEST_F(ClubDrawingTest, ShaftIsWhiteWithoutAUsablePicture) {
    struct Case {
        const char* name;
        bool writeFile;
        // Used only when a file is written. The refused file still fills in the header record, so
        // a club that went by the header instead of the pixels would fail here.
        unsigned bitCount;
    };
    const Case cases[] = {
        {"no club.bmp", false, 24},
        {"an 8-bit club.bmp, refused after its header was read", true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory directory;
        if (c.writeFile) {
            BitmapFile file = BitmapFile::picture(64, 64);
            file.header.biBitCount = static_cast<std::uint16_t>(c.bitCount);
            file.write(directory.file("club.bmp"));
        }
        std::vector<std::array<int, 3>> pixels;
        {
            // Lasts until the end of this block, so the earlier working directory is back before
            // the next case.
            const WorkingDirectory inside(directory.path());
            ::testing::internal::CaptureStderr();
            pixels = drawnShaft();
            ::testing::internal::GetCapturedStderr();
        }
        int whitePixels = 0;
        for (const std::array<int, 3>& p : pixels) {
            whitePixels += p == white ? 1 : 0;
        }
        EXPECT_GT(whitePixels, 150);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Otherwise the white pixels of this case would still be in the frame and could be counted
        // for the next one.
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// Where the untextured shaft is white, the project's picture shows: every
// such pixel takes a colour of the picture (or a blend of two neighbouring
// texels, where the filter meets a stripe's edge).
TEST_F(ClubDrawingTest, ShaftShowsTheProjectsPicture) {
    ScratchDirectory empty;
    std::vector<std::array<int, 3>> untextured;
    {
        const WorkingDirectory inside(empty.path());
        // The shaft drawn without a picture serves as a mask: its white pixels mark where the
        // shaft is in the second drawing.
        untextured = drawnShaft();
    }
    glClear(GL_COLOR_BUFFER_BIT);

    const std::string pictureDirectory = QUINDLE_PICTURE_DIRECTORY;
    BitmapInfoHeader header = {};
    const PixelBuffer picture = readBitmap((pictureDirectory + "/club.bmp").c_str(), &header);
    ASSERT_FALSE(picture.empty()) << "the build did not draw club.bmp";
    std::set<std::array<int, 3>> pictureColours;
    // Steps straight through the buffer in threes, which matches the pixels as long as the rows
    // have no fill bytes, that is, when the width is a multiple of four.
    for (std::size_t i = 0; i + 2 < picture.size(); i += 3) {
        pictureColours.insert({picture[i], picture[i + 1], picture[i + 2]});
    }
    // If the picture contained white, a textured pixel could not be told from an untextured one.
    ASSERT_EQ(pictureColours.count(white), 0u);

    std::vector<std::array<int, 3>> textured;
    {
        const WorkingDirectory inside(pictureDirectory);
        textured = drawnShaft();
    }

    int shaftPixels = 0;
    int pictureColoured = 0;
    for (std::size_t i = 0; i < textured.size(); ++i) {
        if (untextured[i] != white) {
            continue;
        }
        ++shaftPixels;
        // The wide tolerance also rejects colours merely close to white, which would point to a
        // shaft still drawn without its picture.
        EXPECT_FALSE(colorNear(textured[i], white, 60)) << "pixel " << i;
        // Black is the cleared background, so a black pixel would mean that the textured shaft
        // does not cover the same place.
        EXPECT_NE(textured[i], black) << "pixel " << i;
        for (const std::array<int, 3>& colour : pictureColours) {
            if (colorNear(textured[i], colour, 3)) {
                ++pictureColoured;
                // Counts a pixel once, even when it is near several of the picture's colours.
                break;
            }
        }
    }
    EXPECT_GT(shaftPixels, 150);
    // Only half is asked for, since blended pixels need not be within 3 of any single colour.
    EXPECT_GT(pictureColoured, shaftPixels / 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
