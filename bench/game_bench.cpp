// The whole game's costs: one frame of the full course on the software
// renderer, and one step of the ball mover over the full course.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "app/icon.h"
#include "app/process_state.h"
#include "app/shell.h"
#include "course/course_table.h"
#include "course/game_setup.h"
#include "game/frame_sequence.h"
#include "game/scene.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "platform/data_file.h"
#include "platform/sdl_platform.h"

namespace {

// The game after setup, with the drop at start settled, in one window and
// OpenGL context for every run of every benchmark: the club's display list
// and texture belong to the context they were made in. Null when there is no
// OpenGL window.
Scene* gameAtTheTee() {
    static SdlPlatform platform;
    static Scene scene;
    static const bool ready = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        resetGameState(platform);
        const WindowSpec windowSpec{"MyClass", "Quindle Golf", 100, 100, 400, 400, true,
                                    PixelFormat{true, 32, 16}};
        if (!platform.registerWindowClass(WindowClass{"MyClass", windowProc}) ||
            !platform.createWindow(windowSpec) || setupGame(scene) != 0) {
            return false;
        }
        while (ball->velocity().length() > 0.0 || ballMoving) {
            runFrame(scene);
        }
        return true;
    }();
    return ready ? &scene : nullptr;
}

// A frame that draws with the ball at rest at the tee: the whole course, the
// hole and the club, which is the dearest frame; the window is asked to be
// drawn again before each, as an expose would. Counts the processor time of
// every thread, llvmpipe's included.
void wholeFrameAtTheTee(benchmark::State& state) {
    Scene* scene = gameAtTheTee();
    if (scene == nullptr) {
        state.SkipWithError("no OpenGL window or setup failed");
        return;
    }
    for (auto _ : state) {
        redrawWindow();
        runFrame(*scene);
    }
}
BENCHMARK(wholeFrameAtTheTee)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A frame at the tee whose picture is on screen already: the rules run, and
// nothing is drawn.
void stillFrameAtTheTee(benchmark::State& state) {
    Scene* scene = gameAtTheTee();
    if (scene == nullptr) {
        state.SkipWithError("no OpenGL window or setup failed");
        return;
    }
    runFrame(*scene);
    for (auto _ : state) {
        runFrame(*scene);
    }
}
BENCHMARK(stillFrameAtTheTee)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// One step of a ball rolling on the near field towards the hazard: the
// contact pass meets every piece, the field is touched and bounces it.
void moverStepOverTheCourse(benchmark::State& state) {
    Scene scene;
    Ball rollingBall;
    scene.add(&rollingBall);
    BallMover stepper(&rollingBall, &scene);
    addCoursePieces(scene, Vector3(0, 1, 0), Vector3(0, 0.75, 0));
    const Vector3 start(3, 0.099, 6.5);
    const Vector3 rolling(1.5, -0.05, -2);
    for (auto _ : state) {
        rollingBall.setPosition(start);
        rollingBall.setVelocity(rolling);
        rollingBall.resting = false;
        stepper.step();
        benchmark::DoNotOptimize(rollingBall.position());
    }
    auto element = scene.begin();
    for (++element; element != scene.end(); ++element) {
        delete *element;
    }
}
BENCHMARK(moverStepOverTheCourse)->Unit(benchmark::kMicrosecond);

// What the shell adds to the start-up: the window's icon, drawn once, and the
// search for the club's picture (found in the working directory at best, in
// the installed data folder at worst: the benchmark's folder has neither).
void windowIconAndPictureSearch(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawIcon(64));
        benchmark::DoNotOptimize(findDataFile("club.bmp"));
    }
}
BENCHMARK(windowIconAndPictureSearch)->Unit(benchmark::kMillisecond);

}  // namespace
