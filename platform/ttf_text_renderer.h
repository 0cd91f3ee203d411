#pragma once

#include <future>
#include <string>

#include "platform/text_renderer.h"

struct _TTF_Font;

// Text in a TrueType font through SDL2_ttf, anti-aliased.
class TtfTextRenderer : public TextRenderer {
public:
    // Opens the font file. Without one that opens, says so once on standard
    // error and renders nothing.
    explicit TtfTextRenderer(const std::string& fontFile);
    // Finds the font that fontconfig gives for the family (findFont) and
    // opens it on a thread of its own that starts here, so that the search
    // (some milliseconds) is done while the window opens; the first
    // hasFont or render waits for it, and from then on everything is on the
    // caller's thread.
    struct InBackground {};
    static constexpr InBackground inBackground{};
    TtfTextRenderer(const std::string& family, InBackground);
    ~TtfTextRenderer() override;
    TtfTextRenderer(const TtfTextRenderer&) = delete;
    TtfTextRenderer& operator=(const TtfTextRenderer&) = delete;

    // The file of the font that fontconfig gives for the family ("sans-serif",
    // say); empty when it finds none.
    static std::string findFont(const std::string& family);

    bool hasFont() const override;
    TextImage render(const std::string& utf8, int pixelSize) override;

private:
    void open(const std::string& fontFile);
    void waitUntilOpen() const;

    bool started = false;  // TTF_Init succeeded
    _TTF_Font* font = nullptr;
    int fontSize = 0;  // the size the font is set to, pixels
    // The opening on its own thread, until it is waited for: the last
    // member, so that the thread starts once the others are made.
    mutable std::future<void> opening;
};
