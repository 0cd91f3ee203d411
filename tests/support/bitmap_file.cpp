/*
 * Builds BMP files in memory for tests, turns them into bytes and writes them to disk. Serialising
 * puts the header values out as they stand, so a test can start from a picture and then change
 * single fields. The two directory classes undo their effect on destruction, so a WorkingDirectory
 * that enters a ScratchDirectory should be constructed after it and go first.
 */
#include "tests/support/bitmap_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "club/bitmap.h"

namespace {

// Low byte first, as BMP stores numbers: through putU32, 54 becomes the bytes 36 00 00 00 in
// hexadecimal.
void putU16(std::vector<unsigned char>& bytes, std::uint32_t value) {
    bytes.push_back(value & 0xFF);
    bytes.push_back((value >> 8) & 0xFF);
}

void putU32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    putU16(bytes, value & 0xFFFF);
    putU16(bytes, value >> 16);
}

}  // namespace

// Red and green alone tell pixels apart while both indices stay below 64, reaching 253 and 254 at
// most. Column 64 would give 257, which the cast wraps to 1, the red of column 0.
std::array<unsigned char, 3> testColour(int column, int row) {
    return {static_cast<unsigned char>(column * 4 + 1), static_cast<unsigned char>(row * 4 + 2),
            static_cast<unsigned char>(column + row * 3)};
}

BitmapFile BitmapFile::picture(int width, int height) {
    BitmapFile file;
    const std::size_t rowSize = paddedRowSize(width);
    file.header.biSize = 40;
    file.header.biWidth = width;
    file.header.biHeight = height;
    file.header.biPlanes = 1;
    file.header.biBitCount = 24;
    file.header.biSizeImage =
        static_cast<std::uint32_t>(rowSize * static_cast<std::size_t>(height));
    file.header.biXPelsPerMeter = 2835;
    file.header.biYPelsPerMeter = 2835;
    // The fill byte goes everywhere first, so what the loop leaves untouched is the padding at
    // each row's end.
    file.pixelData.assign(rowSize * static_cast<std::size_t>(height), 0xEE);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::array<unsigned char, 3> rgb = testColour(column, row);
            unsigned char* pixel = &file.pixelData[static_cast<std::size_t>(row) * rowSize +
                                                   static_cast<std::size_t>(column) * 3];
            // BMP keeps a pixel as blue, green, red.
            pixel[0] = rgb[2];
            pixel[1] = rgb[1];
            pixel[2] = rgb[0];
        }
    }
    return file;
}

std::vector<unsigned char> BitmapFile::bytes() const {
    std::vector<unsigned char> bytes = {static_cast<unsigned char>(magic[0]),
                                        static_cast<unsigned char>(magic[1])};
    putU32(bytes, static_cast<std::uint32_t>(pixelOffset + pixelData.size()));
    putU32(bytes, 0);
    putU32(bytes, pixelOffset);
    putU32(bytes, header.biSize);
    putU32(bytes, static_cast<std::uint32_t>(header.biWidth));
    putU32(bytes, static_cast<std::uint32_t>(header.biHeight));
    putU16(bytes, header.biPlanes);
    putU16(bytes, header.biBitCount);
    putU32(bytes, header.biCompression);
    putU32(bytes, header.biSizeImage);
    putU32(bytes, static_cast<std::uint32_t>(header.biXPelsPerMeter));
    putU32(bytes, static_cast<std::uint32_t>(header.biYPelsPerMeter));
    putU32(bytes, header.biClrUsed);
    putU32(bytes, header.biClrImportant);
    // The headers take 54 bytes, so an offset of 70 adds 16 zeros. With a length of 60 the gap
    // stops at 60 bytes, and the next test then leaves the pixels out.
    if (bytes.size() < pixelOffset) {
        bytes.resize(std::min<std::size_t>(pixelOffset, length), 0);
    }
    if (bytes.size() < length) {
        bytes.insert(bytes.end(), pixelData.begin(), pixelData.end());
    }
    if (bytes.size() > length) {
        bytes.resize(length);
    }
    return bytes;
}

void BitmapFile::write(const std::string& path) const {
    const std::vector<unsigned char> content = bytes();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quindle-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a scratch directory";
    }
    directory = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // With an error_code a failed removal is not thrown, which would end the program from a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

std::string ScratchDirectory::path() const {
    return directory;
}

std::string ScratchDirectory::file(const std::string& name) const {
    return directory + "/" + name;
}

WorkingDirectory::WorkingDirectory(const std::string& path)
    : previous(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
    std::filesystem::current_path(previous);
}
