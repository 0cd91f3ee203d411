// Preloaded into the sanitizer build's tests (scripts/lib/sanitizers.sh): no
// library is ever unloaded. When Mesa's libraries are unloaded, what they
// allocated once for the whole run loses its last pointer and LeakSanitizer
// reports a leak that no stack can name; kept loaded, it stays reachable.
// Built without the sanitizers, so that the shells and tools the end-to-end
// tests run load it as cheaply as any small library.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept {
  return 0;
}
