// The shell's loop with the whole game on the scripted platform and its
// counter (60000 ticks a second, 1000 a frame): which frames present, and
// that the loop waits for input while nothing can change.
#include <cstdint>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/shell.h"
#include "game/frame_sequence.h"
#include "game/golf_game.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/process_state.h"
#include "game/sounds.h"
#include "physics/course_element.h"
#include "platform/sound_player.h"
#include "platform/ttf_text_renderer.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr std::int64_t second = 60000;
constexpr std::int64_t frameTicks = second / 60;

struct FrameRecord {
    std::int64_t pacedAt;  // the counter reading at which its wait ended
    bool moving;  // ballMoving after it
    int presents;  // swaps during it
    Vector3 ball;  // where it left the ball
};

Event plain(Message message, std::uint64_t wParam = 0, std::uint32_t lParam = 0) {
    return Event{message, wParam, lParam};
}

// Two swing steps down and the strike, each a press, a move down and a release.
std::vector<Event> mouseStroke() {
    std::vector<Event> stroke;
    for (int press = 0; press < 3; ++press) {
        stroke.push_back(plain(Message::LeftButtonDown, 0, packWords(200, 200)));
        stroke.push_back(plain(Message::MouseMove, 0, packWords(200, 250)));
        stroke.push_back(plain(Message::LeftButtonUp, 0, packWords(200, 250)));
    }
    return stroke;
}

std::vector<Event> keyTap(std::uint64_t key) {
    return {plain(Message::KeyDown, key), plain(Message::KeyUp, key)};
}

// The game as the program sets it up, then run by runShell until the counter
// passes endAt. The fixture's setup is the game's setup, made on the same
// platform, so the game's own setup has nothing left to do; its frames run
// on the fixture's scene and are recorded.
class IdleLoopTest : public GameTest, private GolfGame {
protected:
    // Runs the loop; the events arrive at arriveAt. With drawEveryFrame the
    // window is asked to be drawn again before every frame, as the game drew
    // before frames could be skipped.
    void run(const std::vector<Event>& events, std::int64_t arriveAt, std::int64_t endAt,
             bool drawEveryFrame = false) {
        platform.events.assign(events.begin(), events.end());
        platform.eventsArriveAt = arriveAt;
        platform.onSwap = [this] { lastPresented = readFrame(); };
        runEndsAt = endAt;
        drawsEveryFrame = drawEveryFrame;
        ASSERT_EQ(runShell(platform, *this), 0);
    }

    static std::vector<unsigned char> readFrame() {
        std::vector<unsigned char> rgb(width * height * 3);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    int presentsFrom(std::size_t first) const {
        int presents = 0;
        for (std::size_t i = first; i < frames.size(); ++i) {
            presents += frames[i].presents;
        }
        return presents;
    }

    // The first frame that ran with the counter at or after the reading.
    std::size_t frameAt(std::int64_t reading) const {
        std::size_t i = 0;
        while (i < frames.size() && frames[i].pacedAt < reading) {
            ++i;
        }
        return i;
    }

    std::vector<FrameRecord> frames;
    // For each delivered key or mouse event, how many frames had run.
    std::vector<std::size_t> delivered;
    std::vector<unsigned char> lastPresented;
    bool quitPosted = false;

private:
    int setup(Scene&) override { return 0; }
    bool frame(Scene&) override {
        if (drawsEveryFrame) {
            redrawWindow();
        }
        const int swapsBefore = platform.swaps;
        const bool result = GolfGame::frame(*scene);
        frames.push_back(
            {lastFrameCounter, ballMoving, platform.swaps - swapsBefore, ballElement().position()});
        if (platform.now >= runEndsAt && !quitPosted) {
            quitPosted = true;
            platform.postQuit(0);
        }
        return result;
    }
    void key(Message message, std::uint64_t virtualKey) override {
        delivered.push_back(frames.size());
        GolfGame::key(message, virtualKey);
    }
    void mouse(Message message, int x, int y) override {
        delivered.push_back(frames.size());
        GolfGame::mouse(message, x, y);
    }
    Stillness still(Scene&) override { return GolfGame::still(*scene); }

    std::int64_t runEndsAt = 0;
    bool drawsEveryFrame = false;
};

TEST_F(IdleLoopTest, AStrokeAfterALongIdleDrawsEveryMovingFramePacedAtSixty) {
    // Two swing steps down and the strike, ten seconds after the start.
    run(mouseStroke(), 10 * second, 20 * second);

    // The drop at start and the stroke: every frame that moves the ball
    // presents, and so does the one that finds it at rest and re-aims. The
    // step in which the rest rule stops the ball where it was has nothing new
    // to show.
    int movingFrames = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const bool moved = i == 0 || frames[i].ball != frames[i - 1].ball;
        const bool justStopped = i > 0 && frames[i - 1].moving && !frames[i].moving;
        if ((frames[i].moving && moved) || justStopped) {
            EXPECT_EQ(frames[i].presents, 1);
        }
        if (frames[i].moving && !moved) {
            EXPECT_EQ(frames[i].presents, 0);
            EXPECT_FALSE(frames.at(i + 1).moving) << "stopped in place, found at rest next";
        }
        movingFrames += frames[i].moving;
        if (frames[i].moving && i > 0) {
            // Paced at 60 a second: a frame apart from the one before, not
            // hurried after the long wait.
            EXPECT_GE(frames[i].pacedAt - frames[i - 1].pacedAt, frameTicks);
            EXPECT_LE(frames[i].pacedAt - frames[i - 1].pacedAt, frameTicks + 5);
        }
    }
    EXPECT_GT(movingFrames, 49 + 30) << "the drop and a roll";

    // The idle stretch, from a second after the start to the events: with
    // nothing due, the loop did not wake at all, each wait without a timeout.
    const std::size_t idleEnd = frameAt(10 * second);
    EXPECT_EQ(idleEnd, frameAt(second));
    for (const int wait : platform.waits) {
        EXPECT_EQ(wait, -1);
    }

    // The first event's frame comes at once after the wait that took it.
    EXPECT_LE(frames[idleEnd].pacedAt - 10 * second, 5);
}

TEST_F(IdleLoopTest, AnEventThatChangesThePictureDrawsInTheNextFrameAndOthersDrawNothing) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        int presents;
    };
    const Case cases[] = {
        {"a right click",
         {plain(Message::RightButtonDown, 0, packWords(50, 50)),
          plain(Message::RightButtonUp, 0, packWords(50, 50))},
         0},
        {"another key", keyTap(0x41), 0},
        {"a pointer move without a press", {plain(Message::MouseMove, 0, packWords(9, 9))}, 0},
        {"a left press and release in place",
         {plain(Message::LeftButtonDown, 0, packWords(200, 200)),
          plain(Message::LeftButtonUp, 0, packWords(200, 200))},
         0},
        {"a left arrow release turns the view", keyTap(VirtualKey::left), 1},
        {"an up arrow release zooms", keyTap(VirtualKey::up), 1},
        {"a swing step",
         {plain(Message::LeftButtonDown, 0, packWords(200, 200)),
          plain(Message::MouseMove, 0, packWords(200, 150))},
         1},
        {"the window exposed", {plain(Message::Paint)}, 1},
        {"the window resized", {plain(Message::Size, 0, packWords(64, 64))}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartGame();
        frames.clear();
        delivered.clear();
        quitPosted = false;
        run(c.events, 5 * second, 8 * second);

        const std::size_t eventsFrom = frameAt(5 * second);
        EXPECT_EQ(presentsFrom(eventsFrom), c.presents);
        if (c.presents > 0) {
            // The player's input reaches the game after its iteration's
            // frame, so the next frame presents; the window system's reaches
            // the window before it, and that frame presents.
            const std::size_t lastEvent = eventsFrom + c.events.size() - 1;
            const bool windowSystems = fromWindowSystem(c.events.back());
            const std::size_t presenting = windowSystems ? lastEvent : lastEvent + 1;
            EXPECT_EQ(frames.at(presenting).presents, 1);
            if (!windowSystems) {
                EXPECT_EQ(frames[presenting].pacedAt - frames[lastEvent].pacedAt, frameTicks);
            }
        }
        // Then the loop is back to waiting: a few frames in three seconds.
        EXPECT_LE(frames.size() - eventsFrom, c.events.size() + 1 + 3 * 4 + 1);
    }
}

TEST_F(IdleLoopTest, APresentedFrameIsTheFrameOfALoopThatDrawsEveryFrame) {
    // Idle, then a resize to the test surface, turns, a zoom, a swing step
    // and an expose: the last picture presented, drawn after frames that
    // drew nothing, against the same run drawing in every frame.
    std::vector<Event> events = {plain(Message::Size, 0, packWords(width, height))};
    for (const auto& tap : {keyTap(VirtualKey::left), keyTap(VirtualKey::left),
                            keyTap(VirtualKey::down)}) {
        events.insert(events.end(), tap.begin(), tap.end());
    }
    events.push_back(plain(Message::LeftButtonDown, 0, packWords(200, 200)));
    events.push_back(plain(Message::MouseMove, 0, packWords(200, 150)));
    events.push_back(plain(Message::Paint));

    run(events, 3 * second, 5 * second);
    const std::vector<unsigned char> skipping = lastPresented;
    const int skippingPresents = platform.swaps;

    restartGame();
    frames.clear();
    quitPosted = false;
    run(events, 3 * second, 5 * second, true);

    ASSERT_EQ(skipping.size(), lastPresented.size());
    EXPECT_TRUE(skipping == lastPresented);
    EXPECT_LT(skippingPresents, platform.swaps);
}

TEST_F(IdleLoopTest, TheTextsTimersEndTheWaitAndDrawWhenTheyAreDue) {
    // The help hint goes ten seconds after the setup, with nothing else
    // happening: the one frame that draws in the still stretch is the first
    // at or after that moment.
    TtfTextRenderer text(TtfTextRenderer::findFont("sans-serif"));
    ASSERT_TRUE(text.hasFont());
    resetOverlay();
    useTextRenderer(&text);
    startOverlay(lastFrameCounter);
    const std::int64_t due = lastFrameCounter + 10 * second;
    run({}, due + 2 * second, due + 2 * second);

    const std::size_t hintGone = frameAt(due);
    ASSERT_LT(hintGone, frames.size());
    EXPECT_EQ(frames[hintGone].presents, 1);
    EXPECT_LT(frames[hintGone].pacedAt - due, frameTicks) << "drawn within a frame of its time";
    EXPECT_EQ(presentsFrom(frameAt(second)), 1);
    // Waiting still, but for no more than a quarter of a second at a time
    // while the hint is due, and then for the next event alone.
    EXPECT_LE(frames.size() - frameAt(second), 11u * 4u + 60u / 4u + 1u);
    ASSERT_GE(platform.waits.size(), 2u);
    EXPECT_EQ(platform.waits.front(), longestWaitMilliseconds);
    EXPECT_EQ(platform.waits.back(), -1);
}

// A player whose device the loop closes when the game rests.
class RestingPlayer : public SoundPlayer {
public:
    explicit RestingPlayer(const ScriptedPlatform& clock) : platform(clock) {}
    void open() override { device = true; }
    void play(const std::string& name, double) override {
        playedAt.push_back({name, platform.now, device});
    }
    void stopAll() override {}
    bool holdsDevice() const override { return device; }
    void rest() override {
        restedAt.push_back({platform.now, ballMoving});
        device = false;
    }
    void wake() override {
        if (!device) {
            wokeAt.push_back(platform.now);
        }
        device = true;
    }

    struct Played {
        std::string name;
        std::int64_t at;
        bool device;  // open as it began
    };
    struct Rest {
        std::int64_t at;
        bool ballMoving;
    };
    bool device = false;
    std::vector<Played> playedAt;
    std::vector<Rest> restedAt;
    std::vector<std::int64_t> wokeAt;

private:
    const ScriptedPlatform& platform;
};

TEST_F(IdleLoopTest, TheDeviceClosesInTheWaitOfAStillGameAndOpensAtTheFirstSwingStep) {
    RestingPlayer player(platform);
    restartGame([&] { useSoundPlayer(&player); });
    // The help hint, due to go ten seconds after the setup, does not hold
    // the rest back.
    TtfTextRenderer text(TtfTextRenderer::findFont("sans-serif"));
    resetOverlay();
    useTextRenderer(&text);
    startOverlay(lastFrameCounter);
    run(mouseStroke(), 10 * second, 60 * second);

    // Still at the tee since the drop, then still again after the roll: each
    // time the device closed from a wait that ended the rest time after the
    // last frame that drew, with the ball at rest, before the hint went; at
    // the end the loop waited for the next event alone.
    ASSERT_EQ(player.restedAt.size(), 2u);
    const std::int64_t restTicks = restAfterMilliseconds * second / 1000;
    for (const RestingPlayer::Rest& rest : player.restedAt) {
        EXPECT_FALSE(rest.ballMoving);
        std::size_t drew = frameAt(rest.at);
        while (drew > 0 && frames[drew - 1].presents == 0) {
            --drew;
        }
        ASSERT_GT(drew, 0u);
        const std::int64_t quiet = rest.at - frames[drew - 1].pacedAt;
        EXPECT_GE(quiet, restTicks);
        EXPECT_LT(quiet, restTicks + second / 4);
    }
    EXPECT_LT(player.restedAt[0].at, 10 * second);
    EXPECT_EQ(platform.waits.back(), -1);

    // Opened again by the first swing step (the first move of the armed
    // press, after the frame before it), before the strike's sound.
    ASSERT_EQ(player.wokeAt.size(), 1u);
    const std::size_t firstStep = delivered.at(1);
    EXPECT_GE(player.wokeAt[0], frames.at(firstStep - 1).pacedAt);
    EXPECT_LT(player.wokeAt[0], frames.at(firstStep).pacedAt);
    ASSERT_FALSE(player.playedAt.empty());
    EXPECT_EQ(player.playedAt.front().name, "strike");
    EXPECT_GT(player.playedAt.front().at, player.wokeAt[0]);
    for (const RestingPlayer::Played& played : player.playedAt) {
        SCOPED_TRACE(played.name);
        EXPECT_TRUE(played.device) << "a sound played on a closed device";
    }
}

}  // namespace
