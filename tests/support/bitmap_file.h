#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "club/bitmap_info_header.h"

// A BMP file as a test writes it: the header fields, written as they are
// given, and the pixel bytes exactly as stored in the file.
struct BitmapFile {
    char magic[2] = {'B', 'M'};
    std::uint32_t pixelOffset = 54;  // zero bytes fill any gap after the headers
    BitmapInfoHeader header = {};
    std::vector<unsigned char> pixelData;
    // Cut the file to this many bytes (a gap before the pixels included);
    // the whole file when larger.
    std::size_t length = static_cast<std::size_t>(-1);

    // An uncompressed 24-bit picture in which pixel (column, row), counted
    // from the first row in the file, has testColour(column, row). Its rows
    // are padded with the fill byte 0xEE.
    static BitmapFile picture(int width, int height);

    std::vector<unsigned char> bytes() const;
    void write(const std::string& path) const;
};

// Red, green and blue of the test pictures' pixels: a different colour for
// every pixel of a 64 × 64 picture.
std::array<unsigned char, 3> testColour(int column, int row);

// A fresh, empty directory, removed with its contents at the end.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string path() const;
    std::string file(const std::string& name) const;

private:
    std::string directory;
};

// Makes a directory the working directory while it lives.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous;
};
