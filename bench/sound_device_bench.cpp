// The audio device's open and close as the game's player does them when the
// game wakes from a rest and rests again: SDL's audio started and the
// device opened, then closed and SDL's audio stopped. The driver is SDL's
// choice, or SDL_AUDIODRIVER's (disk, with SDL_DISKAUDIOFILE=/dev/null, or
// pulseaudio with a sound server running).
#include <chrono>

#include <benchmark/benchmark.h>

#include "platform/sdl_sound_player.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// OPEN or CLOSE: times the one, does the other untimed.
void deviceOpenAndClose(benchmark::State& state, bool timeOpen) {
    SdlSoundPlayer player({});
    player.open();
    if (!player.holdsDevice()) {
        state.SkipWithError("no audio device");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point beforeRest = Clock::now();
        player.rest();
        const Clock::time_point beforeWake = Clock::now();
        player.wake();
        const Clock::time_point after = Clock::now();
        state.SetIterationTime(timeOpen ? seconds(after - beforeWake)
                                        : seconds(beforeWake - beforeRest));
    }
}

void deviceOpen(benchmark::State& state) {
    deviceOpenAndClose(state, true);
}
void deviceClose(benchmark::State& state) {
    deviceOpenAndClose(state, false);
}

}  // namespace

BENCHMARK(deviceOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(deviceClose)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
