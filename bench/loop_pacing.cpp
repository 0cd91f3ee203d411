// The real main loop on SDL for a while (10 s unless given in seconds as the
// argument) with a frame that only clears and presents. Reports the
// process's processor use as a share of one core and the spacing of the
// frame waits against 1/60 s.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <GL/gl.h>

#include "app/shell.h"
#include "game/process_state.h"
#include "platform/sdl_platform.h"

namespace {

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct Run {
    double seconds = 10.0;
    std::vector<std::int64_t> waitEnds;
    double processorAtStart = 0.0;
    double processorAtEnd = 0.0;
};

Run run;

// A game that clears and presents every frame, takes no input and is never
// still, so that every iteration paces.
class ClearingGame : public Game {
public:
    int setup(Scene&) override {
        glClearColor(0, 0, 0, 0);
        counterFrequency = platform().counterFrequency();
        if (counterFrequency == 0) {
            return 1;
        }
        run.processorAtStart = processorSeconds();
        lastFrameCounter = platform().counter();
        run.waitEnds.push_back(lastFrameCounter);
        return 0;
    }

    bool frame(Scene&) override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFlush();
        platform().swapBuffers(deviceContext);
        run.waitEnds.push_back(lastFrameCounter);
        const double elapsed = static_cast<double>(lastFrameCounter - run.waitEnds.front()) /
                               static_cast<double>(counterFrequency);
        if (elapsed >= run.seconds && run.processorAtEnd == 0.0) {
            run.processorAtEnd = processorSeconds();
            platform().postQuit(0);
        }
        return false;
    }

    void key(Message, std::uint64_t) override {}
    void mouse(Message, int, int) override {}
    Stillness still(Scene&) override { return Stillness{}; }
    void rest() override {}
    void repaint() override {}
    bool takesEventsWhileMoving() override { return false; }
    bool escape() override { return true; }
};

void report() {
    const double frequency = static_cast<double>(counterFrequency);
    const double wall = static_cast<double>(run.waitEnds.back() - run.waitEnds.front()) / frequency;
    std::vector<double> spacing;
    // The first wait is measured from the end of setup, not from a frame.
    for (std::size_t i = 2; i < run.waitEnds.size(); ++i) {
        spacing.push_back(static_cast<double>(run.waitEnds[i] - run.waitEnds[i - 1]) / frequency);
    }
    double sum = 0.0;
    double largestDeviation = 0.0;
    for (const double s : spacing) {
        sum += s;
        largestDeviation = std::max(largestDeviation, std::fabs(s - 1.0 / 60.0));
    }
    std::vector<double> sorted = spacing;
    std::sort(sorted.begin(), sorted.end());
    const auto p99Index = static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1));
    const double p99 = sorted[p99Index];
    const double mean = sum / static_cast<double>(spacing.size());
    std::printf("frames: %zu in %.3f s\n", spacing.size(), wall);
    std::printf("processor use: %.1f %% of one core\n",
                100.0 * (run.processorAtEnd - run.processorAtStart) / wall);
    std::printf("frame spacing: mean %.4f ms (%+.3f %% of 1/60 s), p99 %.4f ms, "
                "largest deviation from 1/60 s %.4f ms\n",
                mean * 1e3, 100.0 * (mean * 60.0 - 1.0), p99 * 1e3, largestDeviation * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        run.seconds = std::atof(argv[1]);
    }
    SdlPlatform platform;
    ClearingGame game;
    const int status = runShell(platform, game);
    if (status == 0 && run.waitEnds.size() > 2) {
        report();
    }
    return status;
}
