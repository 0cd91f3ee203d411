#pragma once

#include <cstdlib>

// Stops the fuzzer on a broken promise of the code under test, which it
// then reports as a crash with the input that broke it.
inline void require(bool promise) {
    if (!promise) {
        std::abort();
    }
}
