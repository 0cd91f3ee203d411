// Draws the game's icon into an icon theme folder: PNG pictures of the sizes
// desktops ask for, and the scalable SVG.
//
//     make_icon OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/NxN/apps/quindle-golf.png for N = 16, 32, 48, 64, 128, 256
// and OUTPUT_FOLDER/scalable/apps/quindle-golf.svg.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <png.h>

#include "app/icon.h"

namespace {

// Returns false once libpng's own message has been printed beside the path.
bool writePng(const RgbaPicture& picture, const std::string& path) {
    // The simplified libpng API needs the structure zeroed and its version set before the call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 means rows packed without gaps, so the pixels must hold width × height ×
    // 4 bytes: 1024 for a side of 16.
    if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

// Closing before the test flushes the buffer, so a late write error counts too; a failed open also
// leaves the stream failed, and one check covers both.
bool writeText(const std::string& text, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 for wrong arguments and 1 at the first file that fails, leaving those already
// written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    for (int side : {16, 32, 48, 64, 128, 256}) {
        const std::filesystem::path apps =
            folder / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
        // With an error code this does not throw on a file system error; a folder that could not
        // be made shows up when the write into it fails.
        std::filesystem::create_directories(apps, error);
        if (!writePng(drawIcon(side), (apps / "quindle-golf.png").string())) {
            return 1;
        }
    }
    const std::filesystem::path scalable = folder / "scalable" / "apps";
    std::filesystem::create_directories(scalable, error);
    return writeText(iconSvg(), (scalable / "quindle-golf.svg").string()) ? 0 : 1;
}
