// Built only by the sdl_seam test, with the usage requirements of the game's
// library: SDL's headers must not be found.
#include <SDL.h>

int probe() {
    return SDL_INIT_VIDEO;
}
