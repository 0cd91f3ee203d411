// The whole game's costs: one frame of the full course on the software
// renderer, and one step of the ball mover over the full course.
#include <cstdlib>
#include <memory>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "app/shell.h"
#include "app/shell_state.h"
#include "course/course_table.h"
#include "course/game_objects.h"
#include "course/game_setup.h"
#include "game/aim_line.h"
#include "game/frame_sequence.h"
#include "game/overlay.h"
#include "game/scene.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "platform/sdl_platform.h"
#include "platform/ttf_text_renderer.h"

namespace {

enum class Measured { frame, frameWithText, overlayOnly };

// A frame with the ball at rest at the tee: the whole course, the hole, the
// club and its aim line are drawn, which is the dearest frame and the one the
// game shows most; with text, also the scorecard and the help hint over it, as
// in the first seconds of a run. Or, over that frame, only what this game
// adds over the scene: the aim line and the text, until the renderer has
// drawn them. Counts the processor time of every thread, llvmpipe's included.
void atTheTee(benchmark::State& state, Measured measured) {
    std::unique_ptr<TtfTextRenderer> text;
    if (measured != Measured::frame) {
        text = std::make_unique<TtfTextRenderer>(TtfTextRenderer::findFont("sans-serif"));
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    SdlPlatform platform;
    shellPlatform = &platform;
    const WindowSpec windowSpec{"MyClass", "Quindle Golf", 100, 100, 400, 400, true,
                          PixelFormat{true, 32, 16}};
    Scene scene;
    if (!platform.registerWindowClass(WindowClass{"MyClass", windowProc}) ||
        !platform.createWindow(windowSpec)) {
        state.SkipWithError("no OpenGL window");
    } else if (setupGame(scene) != 0) {
        state.SkipWithError("setup failed");
    } else {
        useTextRenderer(text.get());
        while (ball->velocity().length() > 0.0 || ballMoving) {
            runFrame(scene);
        }
        for (auto _ : state) {
            if (measured == Measured::overlayOnly) {
                drawAimLine(aimLine(*ball));
                drawOverlay(overlayPicture(platform.counter()));
                glFinish();
            } else {
                runFrame(scene);
            }
        }
        useTextRenderer(nullptr);
    }
    shellPlatform = nullptr;
}

void wholeFrameAtTheTee(benchmark::State& state) {
    atTheTee(state, Measured::frame);
}
BENCHMARK(wholeFrameAtTheTee)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void wholeFrameAtTheTeeWithText(benchmark::State& state) {
    atTheTee(state, Measured::frameWithText);
}
BENCHMARK(wholeFrameAtTheTeeWithText)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void aimLineAndTextAtTheTee(benchmark::State& state) {
    atTheTee(state, Measured::overlayOnly);
}
BENCHMARK(aimLineAndTextAtTheTee)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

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

}  // namespace
