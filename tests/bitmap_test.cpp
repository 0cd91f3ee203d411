/*
 * Checks the bitmap reader by writing real files, reading them back and comparing three results:
 * the returned pixels, the header record passed in and the text on standard error. Most tests
 * start from a valid picture and alter it in one respect, so that a failure points to that
 * respect. An empty pixel buffer is the sign of failure; the header is not, since some refused
 * files still fill it in.
 */
#include <cstring>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "club/bitmap.h"
#include "tests/support/bitmap_file.h"

namespace {

// A record the reader must either leave exactly so or overwrite in full.
BitmapInfoHeader untouchedHeader() {
    // The odd values make a write visible: a reader that cleared the record or filled in part of
    // it would no longer match. The braces zero the other fields, so that two such records are
    // equal byte for byte.
    BitmapInfoHeader header = {};
    header.biWidth = 77;
    header.biHeight = 55;
    header.biBitCount = 99;
    return header;
}

void expectSameHeader(const BitmapInfoHeader& actual, const BitmapInfoHeader& expected) {
    // Comparing the bytes covers every field, also those the failure message does not print.
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0)
        << "width " << actual.biWidth << " height " << actual.biHeight << " bit count "
        << actual.biBitCount << " size " << actual.biSizeImage;
}

// The pixels as the upload reads them: red, green, blue, and each row's fill
// bytes kept where they were in the file.
PixelBuffer expectedPixels(const BitmapFile& file) {
    // Expects a header with a positive width and height, and pixel data that holds at least all
    // the padded rows.
    const int width = file.header.biWidth;
    const std::size_t rowSize = paddedRowSize(width);
    const auto pixelSize =
        static_cast<std::ptrdiff_t>(rowSize * static_cast<std::size_t>(file.header.biHeight));
    // The whole rows are copied first, fill bytes included, and the colours are then written over
    // them. Bytes after the last row are left out, so a file with trailing bytes expects no more
    // pixels than one without.
    PixelBuffer pixels(file.pixelData.begin(), file.pixelData.begin() + pixelSize);
    for (int row = 0; row < file.header.biHeight; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::array<unsigned char, 3> rgb = testColour(column, row);
            // Rows start at multiples of the padded size, not of width × 3: at width 3 a row has 9
            // colour bytes and 3 fill bytes, so row 1 starts at byte 12.
            const std::size_t at =
                static_cast<std::size_t>(row) * rowSize + static_cast<std::size_t>(column) * 3;
            std::memcpy(&pixels[at], rgb.data(), 3);
        }
    }
    return pixels;
}

class BitmapTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no test sees a file that another
    // one wrote.
    ScratchDirectory directory;
};

TEST_F(BitmapTest, ReadsPicturesAsRedGreenBlueRowByRow) {
    struct Case {
        const char* name;
        // Applied to the valid picture before it is written; an empty function leaves the picture
        // as it is.
        std::function<void(BitmapFile&)> change;
        int width, height;
    };
    const Case cases[] = {
        {"64 x 64, rows without fill", [](BitmapFile&) {}, 64, 64},
        {"width 3, rows padded by 3 fill bytes", [](BitmapFile&) {}, 3, 2},
        {"width 5, rows padded by 1 fill byte", [](BitmapFile&) {}, 5, 3},
        {"biSizeImage 0", [](BitmapFile& f) { f.header.biSizeImage = 0; }, 3, 4},
        {"palette gap before the pixels", [](BitmapFile& f) { f.pixelOffset = 54 + 1024; }, 4, 4},
        {"biSizeImage with trailing bytes",
         [](BitmapFile& f) {
             // A 2 x 2 picture has two rows of 8 bytes, 16 in all. The header now declares 24, and
             // the reader must still return 16.
             f.header.biSizeImage += 8;
             f.pixelData.resize(f.pixelData.size() + 8, 0x11);
         },
         2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFile file = BitmapFile::picture(c.width, c.height);
        c.change(file);
        const std::string path = directory.file("picture.bmp");
        file.write(path);

        // Starting from the marked record shows that a successful read replaces the header in
        // full.
        BitmapInfoHeader header = untouchedHeader();
        ::testing::internal::CaptureStderr();
        const PixelBuffer pixels = readBitmap(path.c_str(), &header);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

        EXPECT_EQ(pixels.size(), paddedRowSize(c.width) * static_cast<std::size_t>(c.height));
        EXPECT_TRUE(pixels == expectedPixels(file));
        expectSameHeader(header, file.header);
    }
}

// A picture that is not there is an ordinary situation, unlike one that is there and cannot be
// used, so nothing is reported.
TEST_F(BitmapTest, MissingFileIsSilentAndLeavesTheHeader) {
    BitmapInfoHeader header = untouchedHeader();
    ::testing::internal::CaptureStderr();
    const PixelBuffer pixels = readBitmap(directory.file("club.bmp").c_str(), &header);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(pixels.empty());
    expectSameHeader(header, untouchedHeader());
}

// Each file is there but cannot serve: no pixels, one line on standard error
// that names the file and the reason.
TEST_F(BitmapTest, RefusesUnusableFilesWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(BitmapFile&)> change;
        // The record is filled in only once a 40-byte header, or a longer one, has been read
        // whole. Faults found after that, such as a wrong bit depth, leave the file's own values
        // in it.
        bool headerRead;  // false: the record stays untouched
        const char* reason;
    };
    const Case cases[] = {
        {"empty file", [](BitmapFile& f) { f.length = 0; }, false, "ends within its file header"},
        {"\"MB\"", [](BitmapFile& f) { f.magic[0] = 'M'; f.magic[1] = 'B'; }, false,
         "does not start with \"BM\""},
        {"ends within the information header", [](BitmapFile& f) { f.length = 30; }, false,
         "ends within its information header"},
        {"8-bit", [](BitmapFile& f) { f.header.biBitCount = 8; }, true, "bit depth is 8"},
        {"32-bit", [](BitmapFile& f) { f.header.biBitCount = 32; }, true, "bit depth is 32"},
        {"compressed", [](BitmapFile& f) { f.header.biCompression = 1; }, true, "compressed"},
        {"width 0", [](BitmapFile& f) { f.header.biWidth = 0; }, true, "size 0 x 64"},
        {"top-down rows", [](BitmapFile& f) { f.header.biHeight = -64; }, true, "size 64 x -64"},
        {"too wide", [](BitmapFile& f) { f.header.biWidth = 8193; }, true, "size 8193 x 64"},
        {"biSizeImage short of the rows",
         [](BitmapFile& f) { f.header.biSizeImage = 64 * 64 * 3 - 1; }, true, "less than"},
        {"biSizeImage past the end",
         [](BitmapFile& f) { f.header.biSizeImage = 0xFFFFFFF0u; }, true, "ends early"},
        {"truncated pixels", [](BitmapFile& f) { f.length = 54 + 6000; }, true, "ends early"},
        {"truncated, biSizeImage 0",
         [](BitmapFile& f) {
             // With biSizeImage 0 the needed size comes from the dimensions: 64 rows of 192 bytes
             // are 12288, and the file stops one byte short of that.
             f.header.biSizeImage = 0;
             f.length = 54 + 12287;
         },
         true, "ends early"},
        {"pixel offset past the end",
         [](BitmapFile& f) {
             // The sum of offset and size must not wrap around. In 32 bits, 0xFFFFFF00 + 12288
             // comes to 12032, which would seem to fit in this file of 12342 bytes.
             f.pixelOffset = 0xFFFFFF00u;
             f.length = 54 + 12288;
         },
         true, "ends early"},
        {"the older 12-byte header", [](BitmapFile& f) { f.header.biSize = 12; }, false,
         "has a 12-byte header; only the 40-byte header is read"},
        {"pixel offset 0", [](BitmapFile& f) { f.pixelOffset = 0; }, true,
         "its pixel data starts inside its headers"},
        {"pixel offset inside a longer header",
         [](BitmapFile& f) {
             // A 124-byte header after the 14-byte file header ends at byte 138, so an offset of
             // 54, right for a 40-byte header, points into it.
             f.header.biSize = 124;
             f.pixelOffset = 54;
         },
         true, "its pixel data starts inside its headers"},
        {"large picture, small file",
         [](BitmapFile& f) {
             // 8192 is still an accepted width, as 8193 is the refused one, so this case gets past
             // the size check. The rows would need 201,326,592 bytes, far more than the file has.
             f.header.biWidth = 8192;
             f.header.biHeight = 8192;
             f.header.biSizeImage = 0;
         },
         true, "ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFile file = BitmapFile::picture(64, 64);
        c.change(file);
        const std::string path = directory.file("club.bmp");
        file.write(path);

        BitmapInfoHeader header = untouchedHeader();
        ::testing::internal::CaptureStderr();
        const PixelBuffer pixels = readBitmap(path.c_str(), &header);
        const std::string message = ::testing::internal::GetCapturedStderr();

        EXPECT_TRUE(pixels.empty());
        expectSameHeader(header, c.headerRead ? file.header : untouchedHeader());
        // A result of 0 means that the message begins with this text.
        EXPECT_EQ(message.find("quindle-golf: " + path), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        // The first line break is also the last character, so there is exactly one line. An empty
        // message would pass this comparison too; the check of the beginning rules that out.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    }
}

// What is named club.bmp but is no file to read: refused at once, without
// waiting, with one true line.
TEST_F(BitmapTest, RefusesWhatIsNotAReadableFileWithOneLine) {
    struct Case {
        const char* name;
        // Puts the object at the given path. On false the case is passed over without a failure,
        // as happens to the permission case when the tests run as root.
        std::function<bool(const std::string&)> make;  // false: cannot be made here
        const char* reason;
    };
    const Case cases[] = {
        {"a named pipe with no writer",
         [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
         "is not a regular file"},
        {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; },
         "is a folder"},
        {"no permission",
         [](const std::string& path) {
             BitmapFile::picture(4, 4).write(path);
             // Root reads the file whatever its permissions say.
             return chmod(path.c_str(), 0) == 0 && geteuid() != 0;
         },
         "cannot be read: Permission denied"},
        {"a symbolic link loop",
         [](const std::string& path) { return symlink(path.c_str(), path.c_str()) == 0; },
         "cannot be read: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own folder, because a pipe, a folder or a link left at the path
        // would stop the next case from creating its object there.
        const ScratchDirectory scratch;
        const std::string path = scratch.file("club.bmp");
        if (!c.make(path)) {
            // Gives the owner access again after the permission case. On the link loop chmod
            // fails, and the result is ignored.
            chmod(path.c_str(), 0600);
            continue;
        }

        BitmapInfoHeader header = untouchedHeader();
        ::testing::internal::CaptureStderr();
        const PixelBuffer pixels = readBitmap(path.c_str(), &header);
        const std::string message = ::testing::internal::GetCapturedStderr();
        chmod(path.c_str(), 0600);

        EXPECT_TRUE(pixels.empty());
        expectSameHeader(header, untouchedHeader());
        // The whole message is compared here, so a change in its wording or punctuation fails this
        // test, while the test above looks only for the beginning and the reason.
        EXPECT_EQ(message, "quindle-golf: " + path + ": picture not used: " + c.reason + "\n");
    }
}

}  // namespace
