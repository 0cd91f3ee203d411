// Loaded with LD_PRELOAD by the benchmarks (bench/idle_usage.sh,
// rolling_redraw.sh, startup_time.sh, first_frame.sh) into any build of the
// game, or the floor's empty window: appends one byte to the file named by
// QUINDLE_SWAP_LOG at every frame presented, a buffer swap or a copy of a box
// of the back buffer (glXCopySubBufferMESA, which the game takes through
// SDL_GL_GetProcAddress), so that a script reads the number of frames
// presented from the file's size while the game runs. With
// QUINDLE_PRESENT_TIMES naming a file, also appends a line for each: the
// monotonic clock's reading and the process's processor time (all its
// threads), in nanoseconds, and "swap" or the box copied ("copy X Y WIDTH
// HEIGHT"). With QUINDLE_START_STEPS naming a file, also appends the start's
// steps, for bench/first_frame.sh: "loaded" when the libraries are in place
// (this library's constructor), the beginning and end of SDL_Init,
// SDL_CreateWindow and SDL_GL_CreateContext, and "llvm NAME" for each piece
// of code that Mesa's software renderer has LLVM build, as it begins: a
// monotonic clock reading in nanoseconds and the step, a line each.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

struct SDL_Window;

// The functions this library takes the place of, as SDL and LLVM declare them.
extern "C" {
void SDL_GL_SwapWindow(SDL_Window* window);
void* SDL_GL_GetProcAddress(const char* name);
int SDL_Init(unsigned flags);
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int width, int height,
                             unsigned flags);
void* SDL_GL_CreateContext(SDL_Window* window);
void* LLVMModuleCreateWithNameInContext(const char* name, void* context);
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

long long nanoseconds(clockid_t clock) {
    timespec reading{};
    clock_gettime(clock, &reading);
    return static_cast<long long>(reading.tv_sec) * 1000000000LL + reading.tv_nsec;
}

void noteStep(const char* step, const char* name = "") {
    static const int steps = openLog("QUINDLE_START_STEPS");
    if (steps >= 0) {
        // The name cut short, so that the line always fits.
        char line[160];
        const int length = std::snprintf(line, sizeof line, "%lld %s%.100s\n",
                                         nanoseconds(CLOCK_MONOTONIC), step, name);
        write(steps, line, static_cast<std::size_t>(length));
    }
}

__attribute__((constructor)) void noteLoaded() {
    noteStep("loaded");
}

// The real function of that name, further down the libraries' order.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void countPresent(const char* what) {
    static const int count = openLog("QUINDLE_SWAP_LOG");
    static const int times = openLog("QUINDLE_PRESENT_TIMES");
    write(count, ".", 1);
    if (times >= 0) {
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
    static const auto real = next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    countPresent("swap");
}

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    static const auto real = next<void* (*)(const char*)>("SDL_GL_GetProcAddress");
    void* function = real(name);
    if (function != nullptr && std::strcmp(name, "glXCopySubBufferMESA") == 0) {
        realCopy = reinterpret_cast<Copy>(function);
        return reinterpret_cast<void*>(&countedCopy);
    }
    return function;
}

extern "C" int SDL_Init(unsigned flags) {
    static const auto real = next<int (*)(unsigned)>("SDL_Init");
    noteStep("SDL_Init begins");
    const int result = real(flags);
    noteStep("SDL_Init ends");
    return result;
}

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int width, int height,
                                        unsigned flags) {
    static const auto real =
        next<SDL_Window* (*)(const char*, int, int, int, int, unsigned)>("SDL_CreateWindow");
    noteStep("SDL_CreateWindow begins");
    SDL_Window* window = real(title, x, y, width, height, flags);
    noteStep("SDL_CreateWindow ends");
    return window;
}

extern "C" void* SDL_GL_CreateContext(SDL_Window* window) {
    static const auto real = next<void* (*)(SDL_Window*)>("SDL_GL_CreateContext");
    noteStep("SDL_GL_CreateContext begins");
    void* context = real(window);
    noteStep("SDL_GL_CreateContext ends");
    return context;
}

extern "C" void* LLVMModuleCreateWithNameInContext(const char* name, void* context) {
    static const auto real =
        next<void* (*)(const char*, void*)>("LLVMModuleCreateWithNameInContext");
    noteStep("llvm ", name);
    return real(name, context);
}
