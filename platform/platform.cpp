/*
 * Compares window descriptions field by field, with texts matched by content rather than by
 * address.
 */
#include "platform/platform.h"

#include <cstring>

namespace {

bool sameText(const char* a, const char* b) {
    // Two nulls match by the pointer test; a null against a text is false before strcmp could read
    // it.
    return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

}  // namespace

bool operator==(const PixelFormat& a, const PixelFormat& b) {
    return a.doubleBuffered == b.doubleBuffered && a.colorBits == b.colorBits &&
           a.depthBits == b.depthBits;
}

bool operator==(const WindowSpec& a, const WindowSpec& b) {
    // A field added to WindowSpec must be added here too, or differences in it go unnoticed.
    return sameText(a.className, b.className) && sameText(a.title, b.title) && a.x == b.x &&
           a.y == b.y && a.width == b.width && a.height == b.height && a.resizable == b.resizable &&
           a.pixelFormat == b.pixelFormat && a.icon.width == b.icon.width &&
           a.icon.height == b.icon.height && a.icon.pixels == b.icon.pixels &&
           a.fullscreen == b.fullscreen && a.smallestSide == b.smallestSide;
}
