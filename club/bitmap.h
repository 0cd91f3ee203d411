#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "club/bitmap_info_header.h"

// Pixels of a 24-bit picture as red, green, blue bytes, the bottom row first,
// every row padded with fill bytes to a multiple of 4 bytes: what an RGB,
// unsigned-byte texture upload with the default unpack alignment reads.
// Empty when there is no picture.
using PixelBuffer = std::vector<unsigned char>;

// The largest width and height, in pixels, that the reader accepts.
constexpr int maxBitmapSide = 8192;

// Bytes in one row of a 24-bit picture of the given width, fill included.
std::size_t paddedRowSize(int width);

// Reads an uncompressed 24-bit BMP file of positive width and height.
//
// A file that does not exist gives an empty buffer, silently, and leaves
// *header untouched. A file that is there but cannot serve (it cannot be
// read, it is a folder, a pipe or anything else but a regular file, or its
// contents are not a picture the game can use) gives an empty buffer and
// one line on standard error naming the file and the reason. The file is
// opened without blocking. *header is written once both headers (the first
// 54 bytes) are read and the information header is the 40-byte one (or a
// longer one, of which the first 40 bytes are read), and from then on holds
// the file's 40 information-header bytes even when the file is refused
// afterwards; a file refused earlier leaves it untouched.
//
// The pixel data starts at the file header's offset, which must lie past
// both headers; its size comes from width and height (biSizeImage may be 0,
// and must otherwise be at least that size and lie within the file). The buffer holds exactly
// height × paddedRowSize(width) bytes.
PixelBuffer readBitmap(const char* fileName, BitmapInfoHeader* header);

// The same, from a stream open for binary reading at its start. fileName
// only names the picture in the message.
PixelBuffer readBitmap(std::FILE* file, const char* fileName, BitmapInfoHeader* header);
