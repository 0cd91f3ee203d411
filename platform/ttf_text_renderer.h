#pragma once

#include <string>

#include "platform/text_renderer.h"

struct _TTF_Font;

// Text in a TrueType font through SDL2_ttf, anti-aliased.
class TtfTextRenderer : public TextRenderer {
public:
    // Opens the font file. Without one that opens, says so once on standard
    // error and renders nothing.
    explicit TtfTextRenderer(const std::string& fontFile);
    ~TtfTextRenderer() override;
    TtfTextRenderer(const TtfTextRenderer&) = delete;
    TtfTextRenderer& operator=(const TtfTextRenderer&) = delete;

    // The file of the font that fontconfig gives for the family ("sans-serif",
    // say); empty when it finds none.
    static std::string findFont(const std::string& family);

    bool hasFont() const override;
    TextImage render(const std::string& utf8, int pixelSize) override;

private:
    bool started = false;  // TTF_Init succeeded
    _TTF_Font* font = nullptr;
    int fontSize = 0;  // the size the font is set to, pixels
};
