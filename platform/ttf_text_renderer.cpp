/*
 * Opens one font, at once or on a second thread, and turns lines of text into coverage bytes with
 * it. Both constructors end in open, which reports a failure and leaves font null, so that render
 * then gives empty images. The background thread writes started, font and fontSize without a lock.
 * What keeps this sound is that hasFont, render and the destructor call waitUntilOpen before they
 * touch those members.
 */
#include "platform/ttf_text_renderer.h"


#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/error_message.h"
#include "platform/shown_text.h"

namespace {

void sayNoText(const std::string& why) {
    reportError(shownText(why) + "; the game plays on without text");
}

}  // namespace

TtfTextRenderer::TtfTextRenderer(const std::string& fontFile) {
    open(fontFile);
}

// The family is captured by value, since the caller's string may be gone before the thread reads
// it. The thread also holds this, so the object must stay at its address.
TtfTextRenderer::TtfTextRenderer(const std::string& family, InBackground)
    : opening(std::async(std::launch::async, [this, family] { open(findFont(family)); })) {}

void TtfTextRenderer::open(const std::string& fontFile) {
    if (fontFile.empty()) {
        sayNoText("no font found");
        return;
    }
    if (TTF_Init() != 0) {
        sayNoText(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    // Set before the font is tried, so that the destructor calls TTF_Quit even when the file does
    // not open.
    started = true;
    fontSize = 16;
    font = TTF_OpenFont(fontFile.c_str(), fontSize);
    if (font == nullptr) {
        sayNoText("cannot open the font " + fontFile + ": " + TTF_GetError());
    }
}

void TtfTextRenderer::waitUntilOpen() const {
    if (opening.valid()) {
        // Taking the result leaves the future invalid, so later calls return at once.
        opening.get();
    }
}

TtfTextRenderer::~TtfTextRenderer() {
    // The thread may still be setting font and started; reading them earlier could leak the font
    // or skip TTF_Quit.
    waitUntilOpen();
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    if (started) {
        TTF_Quit();
    }
}

std::string TtfTextRenderer::findFont(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return "";
    }
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern != nullptr) {
        // An outline font scales to any window; a bitmap one only if nothing else is there.
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // The substitutions fill in the pattern from the configuration's rules and then the
        // defaults; FcFontMatch expects both to have been done.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* path = nullptr;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            // The path belongs to match, so it is copied before match is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        if (match != nullptr) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

bool TtfTextRenderer::hasFont() const {
    waitUntilOpen();
    return font != nullptr;
}

TextImage TtfTextRenderer::render(const std::string& utf8, int pixelSize) {
    waitUntilOpen();
    TextImage image;
    if (font == nullptr || utf8.empty() || pixelSize <= 0) {
        return image;
    }
    // If the size cannot be set, fontSize keeps the old value: the text comes out in the old size
    // and the next call tries again.
    if (pixelSize != fontSize && TTF_SetFontSize(font, pixelSize) == 0) {
        fontSize = pixelSize;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return image;
    }
    // Blended text is 32 bits a pixel; the coverage is its alpha.
    if (SDL_MUSTLOCK(surface) == 0 || SDL_LockSurface(surface) == 0) {
        const SDL_PixelFormat& format = *surface->format;
        // Rounded up to a multiple of 4: a surface 13 pixels wide gives rows of 16 bytes, the last
        // 3 left at 0.
        image.width = (surface->w + 3) / 4 * 4;
        image.height = surface->h;
        image.coverage.assign(
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
        for (int row = 0; row < surface->h; ++row) {
            // The pitch counts bytes and may exceed four times the width, so the row is found in
            // bytes before the cast to pixels.
            const auto* pixels = reinterpret_cast<const Uint32*>(
                static_cast<const unsigned char*>(surface->pixels) + row * surface->pitch);
            for (int column = 0; column < surface->w; ++column) {
                image.coverage[static_cast<std::size_t>(row * image.width + column)] =
                    static_cast<unsigned char>((pixels[column] & format.Amask) >> format.Ashift);
            }
        }
        if (SDL_MUSTLOCK(surface) != 0) {
            SDL_UnlockSurface(surface);
        }
    }
    SDL_FreeSurface(surface);
    return image;
}
