#pragma once

#include <string>
#include <vector>

// One line of text as pixels: how much of each pixel the glyphs cover, 0 to
// 255, rows from the top. Each row holds width bytes; width is a multiple of
// 4, so that the rows meet OpenGL's default unpack alignment, and the columns
// beyond the text are 0.
struct TextImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<unsigned char> coverage;
};

// Turns text into pixels for the game to draw, so that the game needs no
// font library of its own.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    // Whether there is a font to render with.
    virtual bool hasFont() const = 0;

    // The UTF-8 line in a font whose size is the given number of pixels. An
    // empty image when there is no font or nothing to draw.
    virtual TextImage render(const std::string& utf8, int pixelSize) = 0;
};
