// window_pictures WINDOW-ID [X Y WIDTH HEIGHT [STILL FOLDER]]: reads the
// window's pixels (or those of the box of it given) again and again until the
// window goes away, and prints the time (seconds since the epoch, as
// `date +%s.%N` gives it) of each reading that differs from the one before
// it, the first reading too. With STILL and FOLDER, a picture that has stayed
// the same for STILL milliseconds is also written there, once, as N.ppm
// (N counting from 0), and its path printed after it is whole. A reading
// takes a millisecond or two, where a screenshot program takes a tenth of a
// second or more on a loaded machine: frames a sixtieth of a second apart are
// seen one by one, with a rest of a few milliseconds between readings.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window that goes away, or is unmapped, fails the reading with an X
// error: the end of the watch, not of the program.
bool xErrorSeen = false;

int noteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

bool number(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0' && value >= 0;
}

std::int64_t milliseconds() {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return static_cast<std::int64_t>(at.tv_sec) * 1000 + at.tv_nsec / 1'000'000;
}

// The colour of a pixel as an 8-bit channel of a TrueColor visual's mask.
unsigned char channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<unsigned char>(((pixel >> shift) & mask) * 255 / mask);
}

// Writes the image as a binary PPM, under a name of its own first, so that
// a reader never sees it part-written.
bool writePpm(XImage* image, const std::string& path) {
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
    std::vector<unsigned char> row(static_cast<std::size_t>(image->width) * 3);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const auto at = static_cast<std::size_t>(x) * 3;
            row[at] = channel(pixel, image->red_mask);
            row[at + 1] = channel(pixel, image->green_mask);
            row[at + 2] = channel(pixel, image->blue_mask);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    const bool written = std::fclose(file) == 0;
    return written && std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    long values[5] = {};
    bool valid = argc == 2 || argc == 6 || argc == 8;
    long still = 0;
    if (valid && argc == 8) {
        valid = number(argv[6], still) && still > 0;
    }
    const std::string folder = argc == 8 ? argv[7] : "";
    for (int i = 0; valid && i + 1 < std::min(argc, 6); ++i) {
        valid = number(argv[i + 1], values[i]);
    }
    if (!valid) {
        std::fprintf(stderr,
                     "usage: window_pictures WINDOW-ID [X Y WIDTH HEIGHT [STILL FOLDER]]\n");
        return 2;
    }
    const auto window = static_cast<Window>(values[0]);
    const bool boxGiven = argc >= 6;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_pictures: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(noteXError);
    std::vector<char> last;
    std::vector<char> now;
    // When the picture on screen came, and whether it has been written.
    std::int64_t since = 0;
    bool written = false;
    int stills = 0;
    for (;;) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0 || xErrorSeen) {
            break;
        }
        // The box, as much of it as the window holds now.
        const long x = boxGiven ? std::min<long>(values[1], attributes.width - 1) : 0;
        const long y = boxGiven ? std::min<long>(values[2], attributes.height - 1) : 0;
        const long width =
            boxGiven ? std::min<long>(values[3], attributes.width - x) : attributes.width;
        const long height =
            boxGiven ? std::min<long>(values[4], attributes.height - y) : attributes.height;
        if (width <= 0 || height <= 0) {
            break;
        }
        XImage* image = XGetImage(display, window, static_cast<int>(x), static_cast<int>(y),
                                  static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (image == nullptr || xErrorSeen) {
            break;
        }
        const auto bytes = static_cast<std::size_t>(image->bytes_per_line) *
                           static_cast<std::size_t>(image->height);
        now.assign(image->data, image->data + bytes);
        if (now != last) {
            timespec at{};
            clock_gettime(CLOCK_REALTIME, &at);
            std::printf("%lld.%09ld\n", static_cast<long long>(at.tv_sec), at.tv_nsec);
            std::fflush(stdout);
            last.swap(now);
            since = milliseconds();
            written = false;
        } else if (!folder.empty() && !written && milliseconds() - since >= still) {
            const std::string path = folder + "/" + std::to_string(stills++) + ".ppm";
            if (writePpm(image, path)) {
                std::printf("%s\n", path.c_str());
                std::fflush(stdout);
            }
            written = true;
        }
        XDestroyImage(image);
        const timespec rest{0, 4'000'000};
        nanosleep(&rest, nullptr);
    }
    XCloseDisplay(display);
    return 0;
}
