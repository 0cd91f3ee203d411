// Draws the club's picture and writes it as a 64 × 64, 24-bit BMP file:
// a dark rubber grip wrapped with a red band near the top of the shaft,
// then a black collar and the steel shaft down to the head.
//
//     make_club_picture OUTPUT.bmp

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int side = 64;  // pixels; a power of two, as texture sides must be
constexpr int rowSize = side * 3;  // bytes; a multiple of 4, so rows need no fill
constexpr int headersSize = 14 + 40;

struct Colour {
    unsigned char red, green, blue;
};

const Colour rubber = {32, 30, 34};
const Colour wrap = {176, 28, 40};
const Colour collar = {12, 12, 12};
const Colour steel = {150, 156, 168};

// Texture rows count from the thick end of the shaft, which is its top;
// columns go round it.
Colour colourAt(int column, int row) {
    if (row < 40) {
        return (column + 2 * row) % 16 < 5 ? wrap : rubber;
    }
    if (row < 44) {
        return collar;
    }
    return steel;
}

void putU16(std::vector<unsigned char>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void putU32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back((value >> shift) & 0xFF);
    }
}

std::vector<unsigned char> encode() {
    const std::uint32_t pixelSize = rowSize * side;
    std::vector<unsigned char> bytes;
    putU16(bytes, 0x4D42);  // "BM"
    putU32(bytes, headersSize + pixelSize);
    putU32(bytes, 0);  // two reserved 16-bit fields
    putU32(bytes, headersSize);  // where the pixels start
    putU32(bytes, 40);  // information header size
    putU32(bytes, side);  // width
    putU32(bytes, side);  // height: positive, the bottom row first
    putU16(bytes, 1);  // planes
    putU16(bytes, 24);  // bits per pixel
    putU32(bytes, 0);  // uncompressed
    putU32(bytes, pixelSize);
    putU32(bytes, 2835);  // 72 dots per inch, horizontally
    putU32(bytes, 2835);  // and vertically
    putU32(bytes, 0);  // no palette
    putU32(bytes, 0);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const Colour colour = colourAt(column, row);
            bytes.push_back(colour.blue);
            bytes.push_back(colour.green);
            bytes.push_back(colour.red);
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    const std::vector<unsigned char> bytes = encode();
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
