#pragma once

#include <cstdint>

// The 40-byte information header of a BMP file, field for field in file
// order. The club reads the picture's size from it.
struct BitmapInfoHeader {
    std::uint32_t biSize;  // bytes in the header as the file states it
    std::int32_t biWidth;  // pixels
    std::int32_t biHeight;  // pixels; positive: the bottom row comes first
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;  // bits per pixel
    std::uint32_t biCompression;  // 0: uncompressed
    std::uint32_t biSizeImage;  // bytes of pixel data; 0 is allowed for uncompressed files
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};

static_assert(sizeof(BitmapInfoHeader) == 40, "the record must match the file's 40 bytes");
