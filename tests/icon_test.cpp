#include "app/icon.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace {

// Red, green, blue and alpha at a point of the drawing, given on its
// 256-unit square, in a picture of any size.
std::array<int, 4> at(const RgbaPicture& picture, double x, double y) {
    const int column = static_cast<int>(x * picture.width / 256);
    const int row = static_cast<int>(y * picture.height / 256);
    const unsigned char* p =
        &picture.pixels[static_cast<std::size_t>(row * picture.width + column) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(IconTest, DrawsTheBallAndTheFlagOnAGreenAtEverySize) {
    for (int side : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE("side " + std::to_string(side));
        const RgbaPicture icon = drawIcon(side);
        ASSERT_EQ(icon.width, side);
        ASSERT_EQ(icon.height, side);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(side * side * 4));

        EXPECT_EQ(at(icon, 1, 1)[3], 0) << "a corner, outside the green";
        EXPECT_EQ(at(icon, 78, 160), (std::array<int, 4>{252, 252, 252, 255})) << "the ball";
        EXPECT_EQ(at(icon, 190, 64), (std::array<int, 4>{214, 36, 44, 255})) << "the flag";
        EXPECT_EQ(at(icon, 200, 130), (std::array<int, 4>{74, 168, 72, 255})) << "the green";

        // The round edge is smoothed: its pixels all round, about pi times
        // the side of them, are partly transparent.
        int partial = 0;
        for (std::size_t i = 3; i < icon.pixels.size(); i += 4) {
            partial += icon.pixels[i] > 0 && icon.pixels[i] < 255 ? 1 : 0;
        }
        EXPECT_GT(partial, 2 * side);
    }
}

TEST(IconTest, SvgHoldsTheSameShapes) {
    const std::string svg = iconSvg();
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    for (const char* colour : {"#fcfcfc", "#d6242c", "#4aa848"}) {
        EXPECT_NE(svg.find(colour), std::string::npos) << colour;
    }
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
