// The whole game's costs: one frame of the full course on the software
// renderer, and one step of the ball mover over the full course.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/icon.h"
#include "app/shell.h"
#include "club/club.h"
#include "course/course_file.h"
#include "course/course_table.h"
#include "course/start_point.h"
#include "game/aim_line.h"
#include "game/frame_sequence.h"
#include "game/game_setup.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/stroke_preview.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"
#include "platform/data_file.h"
#include "platform/sdl_platform.h"
#include "platform/ttf_text_renderer.h"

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
        // A fresh process: the game's state needs only its platform.
        setPlatform(platform);
        if (!platform.registerWindowClass(WindowClass{windowClassName, windowProc}) ||
            !platform.createWindow(gameWindowSpec()) || setupGame(scene) != 0) {
            return false;
        }
        while (ball->velocity().length() > 0.0 || ballMoving) {
            runFrame(scene);
        }
        return true;
    }();
    return ready ? &scene : nullptr;
}

// The text as the game shows it, in the system's sans-serif font.
TextRenderer* sansSerif() {
    static TtfTextRenderer text(TtfTextRenderer::findFont("sans-serif"));
    return &text;
}

enum class Measured { frame, frameWithText, overlayOnly };

// A frame that draws with the ball at rest at the tee: the whole course, the
// hole, the club and its aim line, which is the dearest frame; with text, also
// the scorecard over it (and the help hint in a run's first ten seconds). The
// window is asked to be drawn again before each, as an expose would. Or, over
// that frame, only what this game draws over the scene: the aim line and the
// text, until the renderer has drawn them. Counts the processor time of every
// thread, llvmpipe's included.
void atTheTee(benchmark::State& state, Measured measured) {
    Scene* scene = gameAtTheTee();
    if (scene == nullptr) {
        state.SkipWithError("no OpenGL window or setup failed");
        return;
    }
    resetOverlay();
    useTextRenderer(measured == Measured::frame ? nullptr : sansSerif());
    startOverlay(platform().counter());
    for (auto _ : state) {
        if (measured == Measured::overlayOnly) {
            drawAimLine(aimLine(*ball));
            drawOverlay(overlayPicture(platform().counter()));
            glFinish();
        } else {
            redrawWindow();
            runFrame(*scene);
        }
    }
    useTextRenderer(nullptr);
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

// Writes a 24-bit picture of side × side pixels, in grey stripes, as
// club.bmp in a new folder, and returns the folder.
std::string writeLargePicture(int side) {
    char folder[] = "/tmp/quindle-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return std::string();
    }
    const std::string path = std::string(folder) + "/club.bmp";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return std::string();
    }
    const std::size_t rowSize = static_cast<std::size_t>(side) * 3;  // side is a multiple of 4
    const std::size_t pixelSize = rowSize * static_cast<std::size_t>(side);
    const auto put32 = [](unsigned char* at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            at[i] = static_cast<unsigned char>(value >> (8 * i));
        }
    };
    unsigned char headers[54] = {'B', 'M'};
    put32(headers + 2, static_cast<std::uint32_t>(54 + pixelSize));
    put32(headers + 10, 54);
    put32(headers + 14, 40);
    put32(headers + 18, static_cast<std::uint32_t>(side));
    put32(headers + 22, static_cast<std::uint32_t>(side));
    headers[26] = 1;
    headers[28] = 24;
    put32(headers + 34, static_cast<std::uint32_t>(pixelSize));
    std::fwrite(headers, 1, sizeof headers, file);
    std::vector<unsigned char> row(rowSize);
    for (std::size_t y = 0; y < static_cast<std::size_t>(side); ++y) {
        for (std::size_t x = 0; x < rowSize; ++x) {
            row[x] = static_cast<unsigned char>((x / 3 + y) & 0xFF);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
    return folder;
}

// A club like the game's, standing at the resting ball, that shows an
// 8192 × 8192 picture, written for it in a scratch folder. Made once: its
// texture belongs to the one context. Null when the picture cannot be made.
Club* clubWithAnEightKPicture() {
    static Club* club = [] () -> Club* {
        const std::string folder = writeLargePicture(8192);
        char previous[4096];
        if (folder.empty() || getcwd(previous, sizeof previous) == nullptr ||
            chdir(folder.c_str()) != 0) {
            return nullptr;
        }
        static Club largeClub(ball->position());
        const bool back = chdir(previous) == 0;
        std::remove((folder + "/club.bmp").c_str());
        rmdir(folder.c_str());
        largeClub.draw();  // the first draw uploads the picture
        return back ? &largeClub : nullptr;
    }();
    return club;
}

// The tee frame, and then a second club drawn beside the game's own, which
// shows an 8192 × 8192 picture: what such a picture adds to every frame.
// Reports the frames a second that the two together leave.
void frameWithAnEightKPictureClub(benchmark::State& state) {
    Scene* scene = gameAtTheTee();
    Club* largeClub = scene != nullptr ? clubWithAnEightKPicture() : nullptr;
    if (largeClub == nullptr) {
        state.SkipWithError("no OpenGL window, setup failed or no picture");
        return;
    }
    glFinish();
    for (auto _ : state) {
        redrawWindow();
        runFrame(*scene);
        largeClub->draw();
        glFinish();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(frameWithAnEightKPictureClub)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of a ball rolling on the near field towards the hazard: the
// contact pass meets every piece, the field is touched and bounces it.
void moverStepOverTheCourse(benchmark::State& state) {
    Scene scene;
    Ball rollingBall;
    scene.add(&rollingBall);
    BallMover stepper(&rollingBall, &scene);
    addCoursePieces(scene, builtInCourse());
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

// The built-in hole's pieces made into a scene at start-up: from the table in
// the code, and read first from the file the build writes of it.
void deletePieces(Scene& scene) {
    auto element = scene.begin();
    for (++element; element != scene.end(); ++element) {
        delete *element;
    }
}

void courseFromItsTable(benchmark::State& state) {
    Ball placed;
    for (auto _ : state) {
        Scene scene;
        scene.add(&placed);
        addCoursePieces(scene, builtInCourse());
        deletePieces(scene);
    }
}
BENCHMARK(courseFromItsTable)->Unit(benchmark::kMicrosecond);

void courseFromItsFile(benchmark::State& state) {
    Ball placed;
    for (auto _ : state) {
        const CourseReading reading = readCourseFile(QUINDLE_BUILT_IN_HOLE);
        Scene scene;
        scene.add(&placed);
        addCoursePieces(scene, reading.course);
        deletePieces(scene);
    }
}
BENCHMARK(courseFromItsFile)->Unit(benchmark::kMicrosecond);

// A ball at rest where the drop from the given point brings it, as the mover
// leaves it (its rest flag set).
void restWhereDropped(Scene& scene, Ball& resting, Vector3 dropFrom) {
    Ball dropped;
    dropped.setPosition(dropFrom);
    dropped.setVelocity(Vector3(0, 0, 0));
    const StrokePreview drop = flyStroke(scene, dropped, startVelocity);
    resting.setPosition(drop.endPoint);
    resting.setVelocity(Vector3(0, 0, 0));
    resting.resting = true;
}

// The longest of the strokes a player can make from the resting ball: every
// aim the arrows give after the re-aim, at both strike speeds. Leaves the
// camera and the club re-aimed at the game's ball.
Vector3 longestStrokeFrom(Scene& scene, const Ball& resting) {
    Vector3 longest(0, 0, 0);
    std::size_t longestFrames = 0;
    for (int releases = -31; releases <= 31; ++releases) {
        reAim(resting);
        club.turn(releases * clubTurnStep);
        for (const double swingSpeed : {-10.0, -9.0}) {
            const Vector3 stroke = strikeVelocity(swingSpeed);
            const std::size_t frames = flyStroke(scene, resting, stroke).path.size();
            if (frames > longestFrames) {
                longestFrames = frames;
                longest = stroke;
            }
        }
    }
    reAim(*ball);
    return longest;
}

// The preview of the longest stroke on the course (a full one from high on
// the slope below the bowl, where a ball dropped at (5.25, 3.5, 1.25) rests):
// its flight frame by frame, with the frames it took.
void previewOfTheLongestStroke(benchmark::State& state) {
    Scene* scene = gameAtTheTee();
    if (scene == nullptr) {
        state.SkipWithError("no OpenGL window or setup failed");
        return;
    }
    Ball resting;
    restWhereDropped(*scene, resting, Vector3(5.25, 3.5, 1.25));
    const Vector3 stroke = longestStrokeFrom(*scene, resting);
    std::size_t frames = 0;
    for (auto _ : state) {
        frames = flyStroke(*scene, resting, stroke).path.size() - 1;
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(previewOfTheLongestStroke)->Unit(benchmark::kMillisecond);

// A flight that the preview's limit cuts off: a ball falling for 20 s from
// far above the course, every piece tested in every frame.
void previewCutOffAtTheLimit(benchmark::State& state) {
    Scene* scene = gameAtTheTee();
    if (scene == nullptr) {
        state.SkipWithError("no OpenGL window or setup failed");
        return;
    }
    Ball high;
    high.setPosition(Vector3(4, 2000, 4));
    high.setVelocity(Vector3(0, 0, 0));
    std::size_t frames = 0;
    for (auto _ : state) {
        frames = flyStroke(*scene, high, Vector3(0, 1, 0)).path.size() - 1;
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(previewCutOffAtTheLimit)->Unit(benchmark::kMillisecond);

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

// A backlog of key presses and releases waiting in SDL's queue, as a burst
// leaves it, taken by the platform until none is left. SDL's queue holds no
// more than 65,535 events.
void drainOfAQueuedBacklog(benchmark::State& state) {
    if (gameAtTheTee() == nullptr) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SDL_Event key{};
        key.key.keysym.sym = SDLK_a;
        for (int i = 0; i < count; ++i) {
            key.type = i % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
            SDL_PushEvent(&key);
        }
        state.ResumeTiming();
        Event event{};
        while (platform().peekEvent(event)) {
        }
    }
}
BENCHMARK(drainOfAQueuedBacklog)->Arg(10000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
