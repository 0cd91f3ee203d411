// Loaded with LD_PRELOAD by bench/idle_usage.sh into any build of the game:
// appends one byte to the file named by QUINDLE_SWAP_LOG at every buffer
// swap, so that the script reads the number of frames presented from the
// file's size while the game runs.
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const int log = [] {
        const char* path = std::getenv("QUINDLE_SWAP_LOG");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    real(window);
    if (log >= 0) {
        const char mark = '.';
        if (write(log, &mark, 1) != 1) {
            std::abort();
        }
    }
}
