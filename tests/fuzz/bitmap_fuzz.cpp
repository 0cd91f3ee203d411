// libFuzzer target for the bitmap reader: the input is the whole file,
// handed to the reader as an in-memory stream. Besides the sanitizers'
// checks it stops on a broken promise of the reader: a picture of the wrong
// size, or a header record changed by a file refused before both headers
// were read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "club/bitmap.h"
#include "tests/fuzz/promise.h"

namespace {

constexpr std::size_t headersSize = 54;

BitmapInfoHeader sentinelHeader() {
    BitmapInfoHeader header;
    std::memset(&header, 0xA5, sizeof header);
    return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    const BitmapInfoHeader sentinel = sentinelHeader();
    BitmapInfoHeader header = sentinel;
    const PixelBuffer pixels = readBitmap(file, "fuzz input", &header);
    std::fclose(file);

    const bool headerUntouched = std::memcmp(&header, &sentinel, sizeof header) == 0;
    if (size < headersSize || data[0] != 'B' || data[1] != 'M') {
        require(pixels.empty() && headerUntouched);
    }
    if (!pixels.empty()) {
        require(header.biBitCount == 24 && header.biCompression == 0);
        require(header.biWidth > 0 && header.biWidth <= maxBitmapSide);
        require(header.biHeight > 0 && header.biHeight <= maxBitmapSide);
        require(pixels.size() ==
                paddedRowSize(header.biWidth) * static_cast<std::size_t>(header.biHeight));
        require(pixels.size() <= size);
        // The pixels start past both headers.
        const std::uint32_t pixelOffset =
            static_cast<std::uint32_t>(data[10]) | static_cast<std::uint32_t>(data[11]) << 8 |
            static_cast<std::uint32_t>(data[12]) << 16 | static_cast<std::uint32_t>(data[13]) << 24;
        require(header.biSize >= 40 && pixelOffset >= headersSize);
        require(pixelOffset >= 14 + static_cast<std::uint64_t>(header.biSize));
    }
    return 0;
}
