// While only the ball moves, a frame redraws the box around it and nothing
// else: the box must hold every pixel that changes, and the frames made so
// must be the frames a whole redraw makes, text and club included.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "game/frame_sequence.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/process_state.h"
#include "physics/course_element.h"
#include "platform/ttf_text_renderer.h"
#include "tests/support/game_fixture.h"
#include "tests/support/golden_round.h"

namespace {

class PartialRedrawTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        useGameView();
    }

    static void useGameView() {
        glViewport(0, 0, surfaceSize, surfaceSize);
        usePerspective();
    }

    static std::vector<unsigned char> frame() {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(surfaceSize) * surfaceSize * 4);
        glReadPixels(0, 0, surfaceSize, surfaceSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    Picture pictureNow() { return currentPicture(*scene, ballMoving, false, platform.now); }

    // A frame that draws the ball in flight near the point (it steps once
    // from there) and the picture it drew.
    Picture flightFrameAt(const Vector3& point) {
        ballElement().setPosition(point);
        ballElement().setVelocity(Vector3(0, 0.01, 0));
        ballMoving = true;
        runFrame(*scene);
        EXPECT_LT((ballElement().position() - point).length(), 0.01) << "a rule moved the ball";
        return pictureNow();
    }
};

// A camera-relative place: the tee's rest point moved along the view's side
// (to the right on screen) and its forward direction.
struct Offset {
    double side;
    double forward;
};

TEST_F(PartialRedrawTest, TheBoxHoldsEveryPixelTheBallChanges) {
    enum class Expect { smallBox, atRightEdge, nothing };
    struct Case {
        const char* name;
        Offset from;
        Offset to;
        Expect expect;
    };
    // The view's right edge is about 3.6 units to the side of the point above
    // the tee.
    const Case cases[] = {
        {"a step inside the view", {0, 0}, {0.3, 0.1}, Expect::smallBox},
        {"across the right edge", {3.4, 0}, {3.8, 0}, Expect::atRightEdge},
        {"out of the view from its edge", {3.7, 0}, {4.6, 0}, Expect::atRightEdge},
        {"behind the camera all the time", {0, -5.5}, {0.1, -5.6}, Expect::nothing},
    };
    framesUntilRest();
    // In the air above the tee, touching nothing.
    const Vector3 above = ballElement().position() + Vector3(0, 0.3, 0);
    Vector3 forward = camera.target() - camera.eye();
    forward.y = 0;
    forward.setLength(1.0);
    Vector3 side = cross(forward, camera.up());
    side.setLength(1.0);
    const auto place = [&](Offset offset) {
        return above + side * offset.side + forward * offset.forward;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture before = flightFrameAt(place(c.from));
        const std::vector<unsigned char> pixelsBefore = frame();
        const Picture after = flightFrameAt(place(c.to));
        const std::vector<unsigned char> pixelsAfter = frame();

        const PixelBox box = changedBox(before, after);
        int changed = 0;
        int outside = 0;
        const auto pixelsASide = static_cast<std::size_t>(surfaceSize);
        for (std::size_t at = 0; at < pixelsASide * pixelsASide; ++at) {
            if (std::equal(&pixelsBefore[at * 4], &pixelsBefore[at * 4 + 4],
                           &pixelsAfter[at * 4])) {
                continue;
            }
            ++changed;
            const auto x = static_cast<int>(at % pixelsASide);
            const auto y = static_cast<int>(at / pixelsASide);
            if (x < box.x || x >= box.x + box.width || y < box.y || y >= box.y + box.height) {
                ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << changed << " pixels changed";
        switch (c.expect) {
            case Expect::smallBox:
                EXPECT_GT(changed, 0);
                EXPECT_FALSE(box.empty());
                EXPECT_LT(box.width * box.height, surfaceSize * surfaceSize / 50);
                break;
            case Expect::atRightEdge:
                EXPECT_GT(changed, 0);
                EXPECT_EQ(box.x + box.width, surfaceSize);
                EXPECT_LT(box.width, surfaceSize / 4);
                break;
            case Expect::nothing:
                EXPECT_EQ(changed, 0);
                EXPECT_TRUE(box.empty());
                break;
        }
    }
}

TEST_F(PartialRedrawTest, AnyOtherChangeCoversTheWholeView) {
    framesUntilRest();
    const Vector3 above = ballElement().position() + Vector3(0, 0.3, 0);
    const Picture shown = flightFrameAt(above);

    glViewport(0, 0, 300, 200);
    const Picture resized = flightFrameAt(above + Vector3(0.05, 0, 0));
    EXPECT_TRUE(changedBox(shown, resized) == (PixelBox{0, 0, 300, 200})) << "a resize in between";

    useGameView();
    Picture clubShown = flightFrameAt(above + Vector3(0.05, 0, 0));
    clubShown.clubShown = true;
    EXPECT_TRUE(changedBox(shown, clubShown) == wholeBox(shown)) << "the club comes";
}

// The pixels of one frame, as a number that any change of them changes.
std::uint64_t fingerprint(const std::vector<unsigned char>& pixels) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char byte : pixels) {
        hash = (hash ^ byte) * 1099511628211ULL;
    }
    return hash;
}

class RoundPixelsTest : public PartialRedrawTest {
protected:
    static void SetUpTestSuite() {
        PartialRedrawTest::SetUpTestSuite();
        font = new TtfTextRenderer(TtfTextRenderer::findFont("sans-serif"));
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    void TearDown() override {
        useTextRenderer(nullptr);
        PartialRedrawTest::TearDown();
    }

    // Every frame of the golden round, with the text shown and the counter
    // moving on a frame's time at each reading, so that the hint and the
    // notices come and go within it. Each round starts without a best round.
    std::vector<std::uint64_t> playRound(bool boxPresents) {
        const ScratchDirectory state;
        restartGame([&] {
            setenv("XDG_STATE_HOME", state.path().c_str(), 1);
            platform.boxPresents = boxPresents;
            platform.ticksPerReading = platform.frequency / 60;
            useTextRenderer(font);
        });
        useGameView();
        std::vector<std::uint64_t> frames;
        EXPECT_TRUE(playStrokes(*scene, goldenRoundStrokes,
                                [&] { frames.push_back(fingerprint(frame())); }));
        return frames;
    }

    static TtfTextRenderer* font;
};

TtfTextRenderer* RoundPixelsTest::font = nullptr;

TEST_F(RoundPixelsTest, EveryFrameOfTheRoundIsTheWholeRedrawsFrame) {
    ASSERT_TRUE(font->hasFont()) << "no sans-serif font";
    const std::vector<std::uint64_t> whole = playRound(false);
    EXPECT_TRUE(platform.presentedBoxes.empty());
    const int wholeSwaps = platform.swaps;

    const std::vector<std::uint64_t> partial = playRound(true);
    ASSERT_EQ(partial.size(), whole.size());
    int differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (partial[i] != whole[i] && ++differing <= 5) {
            ADD_FAILURE() << "frame " << i + 1 << " differs";
        }
    }
    EXPECT_EQ(differing, 0);
    // Most rolling frames drew a box; every frame presented either way.
    EXPECT_GT(platform.presentedBoxes.size(), whole.size() / 2);
    EXPECT_LE(static_cast<int>(platform.presentedBoxes.size()) + platform.swaps, wholeSwaps);
}

}  // namespace
