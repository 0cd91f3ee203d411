// Loaded with LD_PRELOAD by bench/idle_usage.sh and bench/rolling_redraw.sh
// into any build of the game: appends one byte to the file named by
// QUINDLE_SWAP_LOG at every frame presented, a buffer swap or a copy of a box
// of the back buffer (glXCopySubBufferMESA, which the game takes through
// SDL_GL_GetProcAddress), so that a script reads the number of frames
// presented from the file's size while the game runs. With
// QUINDLE_PRESENT_TIMES naming a file, also appends a line for each: the
// monotonic clock's reading and the process's processor time (all its
// threads), in nanoseconds, and "swap" or the box copied ("copy X Y WIDTH
// HEIGHT").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

struct SDL_Window;

// The two functions of SDL this library takes the place of, as SDL declares them.
extern "C" {
void SDL_GL_SwapWindow(SDL_Window* window);
void* SDL_GL_GetProcAddress(const char* name);
}

namespace {

int openLog(const char* variable) {
    const char* path = std::getenv(variable);
    return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
}

void write(int log, const char* text, std::size_t length) {
    if (log >= 0 && ::write(log, text, length) != static_cast<ssize_t>(length)) {
        std::abort();
    }
}

void countPresent(const char* what) {
    static const int count = openLog("QUINDLE_SWAP_LOG");
    static const int times = openLog("QUINDLE_PRESENT_TIMES");
    write(count, ".", 1);
    if (times >= 0) {
        const auto nanoseconds = [](clockid_t clock) {
            timespec reading{};
            clock_gettime(clock, &reading);
            return static_cast<long long>(reading.tv_sec) * 1000000000LL + reading.tv_nsec;
        };
        char line[96];
        const int length =
            std::snprintf(line, sizeof line, "%lld %lld %s\n", nanoseconds(CLOCK_MONOTONIC),
                          nanoseconds(CLOCK_PROCESS_CPUTIME_ID), what);
        write(times, line, static_cast<std::size_t>(length));
    }
}

using Copy = void (*)(void*, unsigned long, int, int, int, int);
Copy realCopy = nullptr;

void countedCopy(void* display, unsigned long drawable, int x, int y, int width, int height) {
    realCopy(display, drawable, x, y, width, height);
    char what[64];
    std::snprintf(what, sizeof what, "copy %d %d %d %d", x, y, width, height);
    countPresent(what);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    countPresent("swap");
}

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    using Lookup = void* (*)(const char*);
    static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* function = real(name);
    if (function != nullptr && std::strcmp(name, "glXCopySubBufferMESA") == 0) {
        realCopy = reinterpret_cast<Copy>(function);
        return reinterpret_cast<void*>(&countedCopy);
    }
    return function;
}
