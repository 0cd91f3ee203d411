/*
 * Escapes text byte by byte, measuring each whole piece before adding it, so a cut never splits an
 * escape.
 */
#include "platform/shown_text.h"

std::string shownText(std::string_view text, std::size_t longest) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        std::string piece(1, c);
        if (byte == '\\') {
            piece = "\\\\";
        } else if (byte < 0x20 || byte > 0x7E) {
            static constexpr char digits[] = "0123456789abcdef";
            // High half first: byte 0x1B gives \x1b.
            piece = {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
        }
        if (shown.size() + piece.size() > longest) {
            // The dots are not counted, so the result can be three characters over longest.
            return shown + "...";
        }
        shown += piece;
    }
    return shown;
}
