/*
 * Reads a 24-bit BMP file into a buffer that can be uploaded as a texture. Reading by name opens
 * the file, makes sure that it is a regular one and hands a stream to the second readBitmap, which
 * does the decoding. That one checks the file header, the information header, the sizes and the
 * file's length in turn, and makes room for the pixels only when all of them agree. Every refusal
 * passes through one helper, which reports the reason and gives the empty buffer that callers take
 * as "no picture".
 */
#include "club/bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error_message.h"
#include "platform/shown_text.h"

namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr std::uint16_t bitmapMagic = 0x4D42;  // "BM", little-endian
constexpr std::uint16_t supportedBitCount = 24;
constexpr std::uint32_t uncompressed = 0;

std::uint16_t readU16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// Each byte is widened to 32 unsigned bits before its shift: as a plain int, a top byte of 0x80 or
// more shifted by 24 would run into the sign bit.
std::uint32_t readU32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The same four bytes taken as two's complement: FF FF FF FF gives -1. A negative width or height
// therefore arrives here as negative and is refused by unusableHeader.
std::int32_t readI32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(readU32(bytes));
}

// The file's bytes are little-endian whatever the machine's order is.
BitmapInfoHeader decodeInfoHeader(const unsigned char* bytes) {
    // The offsets count from the start of the information header, not of the file, and bytes must
    // point to at least 40 readable bytes. Decoding field by field also keeps the result
    // independent of alignment.
    BitmapInfoHeader header;
    header.biSize = readU32(bytes);
    header.biWidth = readI32(bytes + 4);
    header.biHeight = readI32(bytes + 8);
    header.biPlanes = readU16(bytes + 12);
    header.biBitCount = readU16(bytes + 14);
    header.biCompression = readU32(bytes + 16);
    header.biSizeImage = readU32(bytes + 20);
    header.biXPelsPerMeter = readI32(bytes + 24);
    header.biYPelsPerMeter = readI32(bytes + 28);
    header.biClrUsed = readU32(bytes + 32);
    header.biClrImportant = readU32(bytes + 36);
    return header;
}

// Gives back the empty buffer so that a caller can report and return in one statement. It closes
// nothing: whoever holds the descriptor closes it before calling.
PixelBuffer refuse(const char* fileName, const std::string& reason) {
    reportError(shownText(fileName) + ": picture not used: " + reason);
    return PixelBuffer();
}

// Why the header rules the picture out, or an empty text when it serves.
std::string unusableHeader(const BitmapInfoHeader& header) {
    if (header.biBitCount != supportedBitCount) {
        return "its bit depth is " + std::to_string(header.biBitCount) + ", not 24";
    }
    if (header.biCompression != uncompressed) {
        return "it is compressed (method " + std::to_string(header.biCompression) + ")";
    }
    // The upper bound also keeps the later arithmetic small: 8192 pixels make a row of 24576
    // bytes, and 8192 such rows make 201326592 bytes, which fits even a 32-bit size.
    if (header.biWidth <= 0 || header.biWidth > maxBitmapSide || header.biHeight <= 0 ||
        header.biHeight > maxBitmapSide) {
        return "its size " + std::to_string(header.biWidth) + " x " +
               std::to_string(header.biHeight) + " is not within 1 to " +
               std::to_string(maxBitmapSide) + " pixels a side";
    }
    return std::string();
}

// Blue-green-red to red-green-blue, pixel by pixel within each row, so the
// fill bytes at the row ends stay where they are.
void swapRedAndBlue(PixelBuffer& pixels, int width, int height) {
    const std::size_t rowSize = paddedRowSize(width);
    for (int row = 0; row < height; ++row) {
        // Each row starts from its own offset, since pixel stops at the end of the colours and not
        // of the row: at width 5 it has moved 15 bytes, while the next row begins at 16.
        unsigned char* pixel = pixels.data() + static_cast<std::size_t>(row) * rowSize;
        for (int column = 0; column < width; ++column, pixel += 3) {
            std::swap(pixel[0], pixel[2]);
        }
    }
}

}  // namespace

// Rounds up to a multiple of 4: width 5 gives (15 + 3) / 4 * 4 = 16, and width 4 gives (12 + 3) /
// 4 * 4 = 12. The width must not be negative, as the cast would make it enormous.
std::size_t paddedRowSize(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

PixelBuffer readBitmap(const char* fileName, BitmapInfoHeader* header) {
    // Without blocking: a named pipe would otherwise wait for a writer for ever.
    const int descriptor = open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            return PixelBuffer();
        }
        return refuse(fileName, std::string("cannot be read: ") + std::strerror(errno));
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        // Kept before close, which may set errno itself and so change the reason reported.
        const int error = errno;
        close(descriptor);
        return refuse(fileName, std::string("cannot be read: ") + std::strerror(error));
    }
    // Needed although open succeeded: a folder can be opened for reading, and without blocking so
    // can a pipe that has no writer.
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        return refuse(fileName, S_ISDIR(status.st_mode) ? "is a folder" : "is not a regular file");
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        const int error = errno;
        close(descriptor);
        return refuse(fileName, std::string("cannot be read: ") + std::strerror(error));
    }
    // The stream now owns the descriptor, so fclose releases both, whether the picture was read or
    // refused.
    PixelBuffer pixels = readBitmap(file, fileName, header);
    std::fclose(file);
    return pixels;
}

PixelBuffer readBitmap(std::FILE* file, const char* fileName, BitmapInfoHeader* header) {
    unsigned char headers[fileHeaderSize + infoHeaderSize];
    if (std::fread(headers, 1, fileHeaderSize, file) != fileHeaderSize) {
        return refuse(fileName, "the file ends within its file header");
    }
    if (readU16(headers) != bitmapMagic) {
        return refuse(fileName, "it does not start with \"BM\"");
    }
    // A short read is not refused at once: four bytes are enough to tell the header's own size. A
    // 26-byte file with a 12-byte header is thus refused for its header, not for ending early.
    const std::size_t infoRead = std::fread(headers + fileHeaderSize, 1, infoHeaderSize, file);
    // The older 12-byte header has 16-bit sizes: read as the 40-byte one,
    // its fields would say nothing true.
    if (infoRead >= 4 && readU32(headers + fileHeaderSize) < infoHeaderSize) {
        return refuse(fileName, "has a " + std::to_string(readU32(headers + fileHeaderSize)) +
                                    "-byte header; only the 40-byte header is read");
    }
    if (infoRead != infoHeaderSize) {
        return refuse(fileName, "the file ends within its information header");
    }
    *header = decodeInfoHeader(headers + fileHeaderSize);
    const std::uint32_t pixelOffset = readU32(headers + 10);
    // The sum is made in 64 bits, so a stated header size near the 32-bit limit cannot wrap round
    // to a small number. With a 40-byte header the pixels may start at byte 54 at the earliest.
    if (pixelOffset < fileHeaderSize + std::max<std::uint64_t>(infoHeaderSize, header->biSize)) {
        return refuse(fileName, "its pixel data starts inside its headers");
    }

    const std::string headerFault = unusableHeader(*header);
    if (!headerFault.empty()) {
        return refuse(fileName, headerFault);
    }
    // Both sides are positive: the header was checked.
    const std::size_t pixelSize =
        static_cast<std::size_t>(header->biHeight) * paddedRowSize(header->biWidth);
    // A larger stated size is accepted, and then all of it must lie within the file, though only
    // pixelSize bytes are read. A 5 x 2 picture needs 2 * 16 = 32 bytes.
    if (header->biSizeImage != 0 && header->biSizeImage < pixelSize) {
        return refuse(fileName, "its pixel size " + std::to_string(header->biSizeImage) +
                                    " is less than the " + std::to_string(pixelSize) +
                                    " bytes its width and height need");
    }
    const std::size_t statedSize = header->biSizeImage != 0 ? header->biSizeImage : pixelSize;

    if (std::fseek(file, 0, SEEK_END) != 0) {
        return refuse(fileName, "its length cannot be found");
    }
    const long fileLength = std::ftell(file);
    // The order matters: a failed ftell gives -1, which must be caught before the cast, and the
    // offset must be within the file before it is subtracted, or the unsigned difference would
    // wrap. Testing this before the resize keeps a tiny file with a large stated size from
    // claiming memory.
    if (fileLength < 0 || static_cast<std::size_t>(fileLength) < pixelOffset ||
        static_cast<std::size_t>(fileLength) - pixelOffset < statedSize) {
        return refuse(fileName, "the file ends early: " + std::to_string(statedSize) +
                                    " bytes of pixels from byte " + std::to_string(pixelOffset) +
                                    " do not fit in its " + std::to_string(fileLength) + " bytes");
    }

    PixelBuffer pixels;
    try {
        pixels.resize(pixelSize);
    } catch (const std::bad_alloc&) {
        return refuse(fileName, "there is no memory for its " + std::to_string(pixelSize) +
                                    " bytes of pixels");
    }
    // Finding the length left the stream at its end, so it has to be moved back. The offset fits a
    // long, being no greater than fileLength.
    if (std::fseek(file, static_cast<long>(pixelOffset), SEEK_SET) != 0 ||
        std::fread(pixels.data(), 1, pixelSize, file) != pixelSize) {
        return refuse(fileName, "the pixel data cannot be read in full");
    }
    swapRedAndBlue(pixels, header->biWidth, header->biHeight);
    return pixels;
}
