#include "app/shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "game/overlay.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/scorecard.h"
#include "game/settings.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/game_state.h"
#include "tests/support/gl_context.h"
#include "tests/support/scripted_platform.h"

namespace {

std::string describe(Message message) {
    switch (message) {
        case Message::KeyDown: return "key down";
        case Message::KeyUp: return "key up";
        case Message::MouseMove: return "mouse move";
        case Message::LeftButtonDown: return "left down";
        default: return "message " + std::to_string(static_cast<int>(message));
    }
}

Event key(Message message, std::uint64_t code) {
    return Event{message, code, 0};
}

Event plain(Message message) {
    return Event{message, 0, 0};
}

// Runs the shell on the scripted platform with a game that writes what it
// sees into a log: "setup", "frame N", "repaint" and the delivered events. It
// is never still, so every iteration paces a frame. The resize rule sets the
// viewport of a real OpenGL context. The window the shell opens is the one
// the settings file keeps and each run's close keeps its own: every test has
// a state folder of its own, so that none opens a window another test's
// process kept in a shared one.
class ShellLoop : public GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        setenv("XDG_STATE_HOME", stateHome.path().c_str(), 1);
        resetGameState(platform);
    }

    int run() {
        LoggingGame game(*this);
        return runShell(platform, game);
    }

    ScratchDirectory stateHome;
    ScriptedPlatform platform;
    int setupResult = 0;
    // Called at the end of every frame with its number, from 1.
    std::function<void(int)> onFrame;
    // The game's answer to Escape; none quits at once.
    std::function<bool()> escapeHook;
    int frames = 0;
    std::vector<std::string> log;

private:
    class LoggingGame : public Game {
    public:
        explicit LoggingGame(ShellLoop& test) : loop(test) {}

        int setup(Scene&) override {
            loop.log.push_back("setup");
            counterFrequency = loop.platform.counterFrequency();
            lastFrameCounter = loop.platform.counter();
            return loop.setupResult;
        }
        bool frame(Scene&) override {
            ++loop.frames;
            loop.log.push_back("frame " + std::to_string(loop.frames));
            if (loop.onFrame) {
                loop.onFrame(loop.frames);
            }
            return false;
        }
        void key(Message message, std::uint64_t code) override {
            loop.log.push_back(describe(message) + " " + std::to_string(code));
        }
        void mouse(Message message, int x, int y) override {
            loop.log.push_back(describe(message) + " " + std::to_string(x) + " " +
                               std::to_string(y));
        }
        Stillness still(Scene&) override { return Stillness{}; }
        void rest() override {}
        void repaint() override { loop.log.push_back("repaint"); }
        bool takesEventsWhileMoving() override { return false; }
        bool escape() override { return !loop.escapeHook || loop.escapeHook(); }

    private:
        ShellLoop& loop;
    };
};

TEST_F(ShellLoop, OpensTheGameWindowAndBindsItsContext) {
    platform.postQuit(0);
    EXPECT_EQ(run(), 0);

    EXPECT_TRUE(platform.requestedWindow == gameWindowSpec());
    EXPECT_EQ(deviceContext, ScriptedPlatform::surface());
    EXPECT_EQ(renderContext, ScriptedPlatform::context());
    EXPECT_EQ(platform.bound, std::vector<RenderContext>{ScriptedPlatform::context()});
}

TEST_F(ShellLoop, TakesOneEventPerIterationAndRunsAFrameInEvery) {
    platform.events = {key(Message::KeyDown, VirtualKey::left),
                       Event{Message::MouseMove, 0, packWords(300, 65535)}};
    onFrame = [this](int frame) {
        if (frame == 4) {
            platform.postQuit(0);
        }
    };

    EXPECT_EQ(run(), 0);
    // The mouse position is two signed 16-bit words: 65535 is one pixel
    // above the window. No frame after the quit.
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "frame 1", "key down 37", "frame 2",
                                             "mouse move 300 -1", "frame 3", "frame 4"}));
}

// The first frame comes as soon as the game is set up; the second waits for
// its sixtieth of a second from the first.
TEST_F(ShellLoop, TheFirstFrameIsDueAtOnceAndTheNextIsPaced) {
    std::vector<std::int64_t> sleptBefore;
    onFrame = [this, &sleptBefore](int frame) {
        sleptBefore.push_back(std::accumulate(platform.sleeps.begin(), platform.sleeps.end(),
                                              std::int64_t{0}));
        if (frame == 2) {
            platform.postQuit(0);
        }
    };
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(sleptBefore.size(), 2u);
    EXPECT_EQ(sleptBefore[0], 0);
    EXPECT_GT(sleptBefore[1], platform.frequency / 60 / 2);
}

// While the ball moves every event is dropped but a close request, which
// is carried out after the first frame that finds the ball at rest.
TEST_F(ShellLoop, KeepsACloseTakenWhileTheBallMovesAndDropsEverythingElse) {
    struct Case {
        const char* name;
        Event close;
    };
    const Case cases[] = {
        {"close button or termination signal", plain(Message::CloseRequest)},
        {"Escape", key(Message::KeyDown, VirtualKey::escape)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform = ScriptedPlatform();
        log.clear();
        frames = 0;
        platform.events = {key(Message::KeyDown, VirtualKey::left), c.close,
                           key(Message::KeyUp, VirtualKey::left),
                           Event{Message::LeftButtonDown, 0, packWords(5, 6)}};
        onFrame = [this](int frame) {
            ballMoving = frame <= 5;
            if (frame == 5) {
                EXPECT_TRUE(platform.deleted.empty()) << "closed while the ball moved";
            }
        };

        EXPECT_EQ(run(), 0);
        // Frame 6 finds the ball at rest: the close, then the quit.
        EXPECT_EQ(log, (std::vector<std::string>{"setup", "frame 1", "frame 2", "frame 3",
                                                 "frame 4", "frame 5", "frame 6"}));
        EXPECT_EQ(platform.deleted, std::vector<RenderContext>{ScriptedPlatform::context()});
    }
}

// Input sent while the ball moved never acts at rest: neither the event taken
// in the frame that finds it at rest nor those still queued then. The window
// system's events and an Escape stay; input that comes after the rest acts.
TEST_F(ShellLoop, DropsTheInputQueuedWhileTheBallMovedWhenItComesToRest) {
    const std::uint64_t r = VirtualKey::r;
    platform.events = {key(Message::KeyDown, r), key(Message::KeyUp, r), key(Message::KeyDown, r),
                       key(Message::KeyUp, r),   Event{Message::Size, 0, packWords(70, 60)},
                       key(Message::KeyDown, r), Event{Message::LeftButtonDown, 0, packWords(5, 6)},
                       key(Message::KeyDown, VirtualKey::escape), key(Message::KeyUp, r)};
    onFrame = [this](int frame) {
        ballMoving = frame <= 2;
        if (frame == 3) {
            platform.events.push_back(key(Message::KeyDown, 0x41));
        }
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (viewport[2] == 70) {
            log.push_back("resized");
        }
    };

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "frame 1", "frame 2", "frame 3", "frame 4",
                                             "resized", "frame 5", "resized", "frame 6",
                                             "resized", "key down 65"}));
    EXPECT_EQ(platform.deleted, std::vector<RenderContext>{ScriptedPlatform::context()});
}

// A new size and a lost picture are not the player's: they reach the window
// procedure when they are taken, before that frame, while the ball moves too.
TEST_F(ShellLoop, GivesTheWindowSystemsEventsToTheWindowAtOnceWhileTheBallMoves) {
    platform.events = {key(Message::KeyDown, VirtualKey::left),
                       Event{Message::Size, 0, packWords(70, 60)}, plain(Message::Paint),
                       Event{Message::LeftButtonDown, 0, packWords(5, 6)},
                       Event{Message::Size, 0, packWords(50, 40)}};
    onFrame = [this](int frame) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        log.push_back("viewport " + std::to_string(viewport[2]) + " " +
                      std::to_string(viewport[3]));
        ballMoving = frame <= 4;
        if (frame == 6) {
            platform.postQuit(0);
        }
    };

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "setup", "frame 1", "viewport 400 400", "frame 2", "viewport 70 60",
                       "repaint", "frame 3", "viewport 70 60", "frame 4", "viewport 70 60",
                       "frame 5", "viewport 50 40", "frame 6", "viewport 50 40"}));
}

TEST_F(ShellLoop, EscapeClosesAtRestAndOtherKeysReachTheGame) {
    platform.events = {key(Message::KeyDown, 0x41), key(Message::KeyUp, 0x41),
                       key(Message::KeyDown, VirtualKey::escape), key(Message::KeyDown, 0x42)};

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "frame 1", "key down 65", "frame 2",
                                             "key up 65", "frame 3", "frame 4",
                                             "key down 66"}));
    EXPECT_EQ(platform.deleted, std::vector<RenderContext>{ScriptedPlatform::context()});
}

// Escape quits at once with no stroke played; with a round under way the
// first asks, and only a second within three seconds quits. Frames come
// every 1/60 s, one event each.
TEST_F(ShellLoop, EscapeAsksOnceWhenARoundIsUnderWay) {
    const Event escape = key(Message::KeyDown, VirtualKey::escape);
    const Event heldEscape{Message::KeyDown, VirtualKey::escape, KeyFlag::keyRepeat};
    const Event nothing = plain(Message::Other);
    const auto seconds = [&nothing](std::size_t count) {
        return std::vector<Event>(count * 60, nothing);
    };
    struct Case {
        const char* name;
        int strokes;
        std::vector<std::vector<Event>> events;
        int quittingEvent;  // counted from 1
    };
    const Case cases[] = {
        {"no stroke played", 0, {{escape}}, 1},
        {"a stroke played, twice in a row", 1, {{escape, escape}}, 2},
        {"a stroke played, the second two seconds on", 1, {{escape}, seconds(2), {escape}}, 122},
        {"held down, the repeats ask nothing",
         1,
         {{escape, heldEscape, heldEscape}, seconds(4), {escape, escape}},
         245},
        {"the second past the notice asks again", 1, {{escape}, seconds(4), {escape, escape}}, 243},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform = ScriptedPlatform();
        log.clear();
        frames = 0;
        startScorecard();
        startOverlay(0);
        for (int stroke = 0; stroke < c.strokes; ++stroke) {
            countStroke();
        }
        for (const std::vector<Event>& part : c.events) {
            platform.events.insert(platform.events.end(), part.begin(), part.end());
        }
        escapeHook = [] { return onEscape(::platform().counter()); };
        // The event taken before a frame is handled after it.
        int closedAfter = 0;
        onFrame = [this, &closedAfter](int frame) {
            if (closedAfter == 0 && !platform.deleted.empty()) {
                closedAfter = frame - 1;
            }
        };

        EXPECT_EQ(run(), 0);
        EXPECT_EQ(closedAfter == 0 ? frames : closedAfter, c.quittingEvent);
        EXPECT_EQ(platform.deleted, std::vector<RenderContext>{ScriptedPlatform::context()});
    }
}

// F11, or Enter with Alt, toggles fullscreen on the key going down; the
// window opens as the settings keep it, and the close keeps it there.
TEST_F(ShellLoop, FullscreenKeysToggleAndTheWindowIsKeptForTheNextRun) {
    const std::string file = settingsFile();
    Settings kept;
    kept.windowWidth = 640;
    kept.windowHeight = 480;
    ASSERT_EQ(writeSettings(file, kept), "");

    const Event f11 = key(Message::KeyDown, VirtualKey::f11);
    const Event altEnter{Message::KeyDown, VirtualKey::enter, KeyFlag::altHeld};
    platform.events = {f11,
                       Event{Message::KeyDown, VirtualKey::f11, KeyFlag::keyRepeat},
                       key(Message::KeyUp, VirtualKey::f11),
                       altEnter,
                       key(Message::KeyDown, VirtualKey::enter),
                       altEnter,
                       plain(Message::CloseRequest)};
    std::vector<bool> fullscreen;
    onFrame = [this, &fullscreen](int) { fullscreen.push_back(platform.fullscreen()); };

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(platform.requestedWindow.width, 640);
    EXPECT_EQ(platform.requestedWindow.height, 480);
    EXPECT_FALSE(platform.requestedWindow.fullscreen);
    EXPECT_EQ(fullscreen, (std::vector<bool>{false, true, true, true, false, false, true}));
    kept.fullscreen = true;
    EXPECT_EQ(readSettings(file), kept);

    // A first run opens at 400 x 400; nothing kept is read as nothing.
    ASSERT_EQ(std::remove(file.c_str()), 0);
    platform = ScriptedPlatform();
    platform.events = {plain(Message::CloseRequest)};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(platform.requestedWindow.width, 400);
    EXPECT_EQ(platform.requestedWindow.height, 400);
    EXPECT_EQ(readSettings(file).windowWidth, 400);
}

TEST_F(ShellLoop, CloseDeletesTheContextAndQuitsAfterThePendingEvents) {
    platform.events = {plain(Message::CloseRequest), key(Message::KeyDown, 0x41)};

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "frame 1", "frame 2", "key down 65"}));
    EXPECT_EQ(platform.bound,
              (std::vector<RenderContext>{ScriptedPlatform::context(), nullptr}));
    EXPECT_EQ(platform.deleted, std::vector<RenderContext>{ScriptedPlatform::context()});
}

TEST_F(ShellLoop, ASecondCloseBeforeTheQuitDeletesNothingMore) {
    platform.events = {plain(Message::CloseRequest), plain(Message::CloseRequest)};

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(platform.deleted, std::vector<RenderContext>{ScriptedPlatform::context()});
}

TEST_F(ShellLoop, SetupResultOneRunsNoFrameAndFails) {
    setupResult = 1;
    platform.events = {key(Message::KeyDown, VirtualKey::up)};

    EXPECT_NE(run(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"setup"});
    EXPECT_EQ(platform.bound, std::vector<RenderContext>{ScriptedPlatform::context()});
}

TEST_F(ShellLoop, AWindowThatCannotOpenEndsWithOneLineOfReason) {
    struct Case {
        const char* name;
        bool ScriptedPlatform::*failure;
        const char* reason;
    };
    const Case cases[] = {
        {"registration", &ScriptedPlatform::registrationFails, "scripted registration failure"},
        {"creation", &ScriptedPlatform::creationFails, "scripted creation failure"},
        {"context", &ScriptedPlatform::contextFails, "scripted context failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform = ScriptedPlatform();
        platform.*c.failure = true;
        log.clear();

        ::testing::internal::CaptureStderr();
        const int status = run();
        const std::string errors = ::testing::internal::GetCapturedStderr();

        EXPECT_NE(status, 0);
        EXPECT_TRUE(log.empty());
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.back(), '\n');
    }
}

// paceFrame on the scripted counter, 60000 ticks a second: 1000 a frame.
class ShellPacing : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState(platform);
        counterFrequency = platform.frequency;
    }

    ScriptedPlatform platform;
};

TEST_F(ShellPacing, ReturnsAtTheFirstReadingAFrameAfterThePreviousWaitAndSleepsMostOfIt) {
    struct Case {
        const char* name;
        std::int64_t ticksPerReading;
        std::int64_t oversleep;
    };
    const Case cases[] = {
        {"exact sleep, fine counter", 1, 0},
        {"exact sleep, coarse counter", 7, 0},
        {"sleep ends late", 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.ticksPerReading = c.ticksPerReading;
        platform.oversleep = c.oversleep;
        platform.readings.clear();
        platform.sleeps.clear();
        platform.now = 123456;
        lastFrameCounter = platform.now - 100;  // the last wait ended 100 ticks ago
        const std::int64_t due = lastFrameCounter + 1000;

        paceFrame(60);

        ASSERT_FALSE(platform.readings.empty());
        EXPECT_EQ(lastFrameCounter, platform.readings.back());
        EXPECT_GE(platform.readings.back(), due);
        for (std::size_t i = 0; i + 1 < platform.readings.size(); ++i) {
            EXPECT_LT(platform.readings[i], due) << "reading " << i;
        }
        const std::int64_t slept =
            std::accumulate(platform.sleeps.begin(), platform.sleeps.end(), std::int64_t{0});
        EXPECT_GE(slept, 900 * 9 / 10);
        EXPECT_LE(platform.readings.size(), 30u);
    }
}

TEST_F(ShellPacing, DoesNotCatchUpAfterASlowFrame) {
    lastFrameCounter = 0;
    platform.now = 5000;  // the frame took five frames' time

    paceFrame(60);
    EXPECT_EQ(lastFrameCounter, 5000);
    EXPECT_TRUE(platform.sleeps.empty());

    platform.now += 100;  // a quick frame
    paceFrame(60);
    EXPECT_EQ(lastFrameCounter, 6000);
}

TEST_F(ShellPacing, AFrequencyBelowSixtyMeansNoWait) {
    for (const std::int64_t frequency : {std::int64_t{1}, std::int64_t{59}}) {
        SCOPED_TRACE(frequency);
        counterFrequency = frequency;
        platform.readings.clear();
        platform.now = 10;
        lastFrameCounter = 10;

        paceFrame(60);

        EXPECT_EQ(platform.readings, std::vector<std::int64_t>{10});
        EXPECT_TRUE(platform.sleeps.empty());
        EXPECT_EQ(lastFrameCounter, 10);
    }
}

// The resize rule, read back from a real OpenGL context.
class ShellResize : public GlContextTest {};

TEST_F(ShellResize, ViewportAndPerspectiveFollowTheDrawableSize) {
    struct Case {
        unsigned width, height;
        int viewportHeight;
        double aspect;
    };
    const Case cases[] = {
        {400, 400, 400, 1.0},
        {640, 480, 480, 640.0 / 480.0},
        {300, 0, 1, 300.0},  // minimised: the height counts as 1
    };
    const double pi = std::acos(-1.0);
    const double f = 1.0 / std::tan(22.5 * pi / 180.0);
    const double near = 0.1;
    const double far = 100.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        glMatrixMode(GL_MODELVIEW);
        glTranslated(1.0, 2.0, 3.0);

        EXPECT_EQ(windowProc(nullptr, Event{Message::Size, 0, packWords(c.width, c.height)}), 0);

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], static_cast<GLint>(c.width));
        EXPECT_EQ(viewport[3], c.viewportHeight);

        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        double expected[16] = {};
        expected[0] = f / c.aspect;
        expected[5] = f;
        expected[10] = (far + near) / (near - far);
        expected[11] = -1.0;
        expected[14] = 2.0 * far * near / (near - far);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(projection[i], expected[i], 1e-6 + 1e-6 * std::fabs(expected[i]))
                << "projection element " << i;
        }

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        GLfloat modelView[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0f : 0.0f) << "model-view element " << i;
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST(ShellErrorReport, ShowsTheOpenGlErrorBoxForAPendingError) {
    struct Case {
        GLenum code;
        const char* text;  // null: no box
    };
    const Case cases[] = {
        {GL_NO_ERROR, nullptr},
        {GL_INVALID_ENUM, "invalid enumerant"},
        {GL_OUT_OF_MEMORY, "out of memory"},
        {0x1234, "error 4660"},  // a code that GLU has no text for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedPlatform platform;
        resetGameState(platform);

        EXPECT_EQ(reportGlError(c.code), c.text != nullptr);

        if (c.text == nullptr) {
            EXPECT_TRUE(platform.boxes.empty());
        } else {
            EXPECT_EQ(platform.boxes, (std::vector<std::pair<std::string, std::string>>{
                                          {c.text, "OpenGL Error"}}));
        }
    }
}

}  // namespace
