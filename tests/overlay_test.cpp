#include "game/overlay.h"

#include <array>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "game/flag.h"
#include "game/frame_sequence.h"
#include "game/picture.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/scorecard.h"
#include "game/settings.h"
#include "game/stroke_preview.h"
#include "physics/ball.h"
#include "platform/ttf_text_renderer.h"
#include "tests/support/game_fixture.h"

namespace {

// The game at the tee in a 400 × 400 view, with the system's sans-serif font.
class OverlayTest : public GameTest {
protected:
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        font = new TtfTextRenderer(TtfTextRenderer::findFont("sans-serif"));
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(font->hasFont()) << "no sans-serif font";
        platform.ticksPerReading = 0;
        framesUntilRest();
        useGameView();
        useTextRenderer(font);
    }

    static void useGameView() {
        glViewport(0, 0, surfaceSize, surfaceSize);
        usePerspective();
    }

    // The frame's pixels in a rectangle given from the top-left corner, as
    // the player sees the window.
    static std::vector<unsigned char> pixels(int left, int top, int width, int height) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) *
                                        static_cast<std::size_t>(height) * 4);
        glReadPixels(left, surfaceSize - top - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        return rgba;
    }

    // Pixels of the rectangle that are white or nearly: the text.
    static int whitePixels(int left, int top, int width, int height) {
        const std::vector<unsigned char> rgba = pixels(left, top, width, height);
        int count = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            count += rgba[i] > 230 && rgba[i + 1] > 230 && rgba[i + 2] > 230;
        }
        return count;
    }

    // A frame at the counter reading.
    void frameAt(std::int64_t now) {
        platform.now = now;
        runFrame(*scene);
    }

    static TtfTextRenderer* font;
};

TtfTextRenderer* OverlayTest::font = nullptr;

TEST_F(OverlayTest, TheScorecardShowsTheStrokeCount) {
    runFrame(*scene);
    // The scorecard's box, the first.
    const TextBox card = overlayBoxes(currentPicture(*scene, ballMoving, false, 0).overlay).at(0);
    const auto cardPixels = [&card] {
        return pixels(card.left, card.top, card.width, card.height);
    };
    const std::vector<unsigned char> noStroke = cardPixels();
    EXPECT_GT(whitePixels(card.left, card.top, card.width, card.height), 100);

    countStroke();
    runFrame(*scene);
    EXPECT_NE(cardPixels(), noStroke);

    // The text is made again only for the line that changed, and drawn the
    // same way from its texture in the next frame.
    const std::vector<unsigned char> oneStroke = cardPixels();
    runFrame(*scene);
    EXPECT_EQ(cardPixels(), oneStroke);
}

// The font searched for on a thread of its own, as the game does, renders
// as the one opened at once.
TEST_F(OverlayTest, AFontOpenedInTheBackgroundRendersAsOneOpenedAtOnce) {
    TtfTextRenderer background("sans-serif", TtfTextRenderer::inBackground);
    ASSERT_TRUE(background.hasFont());
    const TextImage expected = font->render("Strokes 3  Par 5", 16);
    const TextImage got = background.render("Strokes 3  Par 5", 16);
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.coverage, expected.coverage);
}

TEST_F(OverlayTest, WithoutAFontTheGamePlaysOnWithoutText) {
    useTextRenderer(nullptr);
    runFrame(*scene);
    const std::vector<unsigned char> noText = pixels(0, 0, surfaceSize, surfaceSize);

    testing::internal::CaptureStderr();
    TtfTextRenderer noFont("/nonexistent/font.ttf");
    TtfTextRenderer nothingFound("");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(noFont.hasFont());
    EXPECT_FALSE(nothingFound.hasFont());
    // One line each, saying so.
    EXPECT_EQ(said,
              "quindle-golf: cannot open the font /nonexistent/font.ttf: Couldn't open "
              "/nonexistent/font.ttf; the game plays on without text\n"
              "quindle-golf: no font found; the game plays on without text\n");

    for (TtfTextRenderer* renderer : {&noFont, &nothingFound}) {
        resetOverlay();
        useTextRenderer(renderer);
        EXPECT_FALSE(runFrame(*scene)) << "an OpenGL error";
        EXPECT_EQ(pixels(0, 0, surfaceSize, surfaceSize), noText);
    }
}

// What the scene's drawing relies on, read back from OpenGL.
struct StateReading {
    const char* name;
    std::vector<double> (*read)();
};

std::vector<double> doubles(GLenum name, int count) {
    std::vector<GLdouble> values(static_cast<std::size_t>(count));
    glGetDoublev(name, values.data());
    return {values.begin(), values.end()};
}

const StateReading sceneState[] = {
    {"projection matrix", [] { return doubles(GL_PROJECTION_MATRIX, 16); }},
    {"model-view matrix", [] { return doubles(GL_MODELVIEW_MATRIX, 16); }},
    {"matrix mode", [] { return doubles(GL_MATRIX_MODE, 1); }},
    {"depth test", [] { return std::vector<double>{double(glIsEnabled(GL_DEPTH_TEST))}; }},
    {"depth function", [] { return doubles(GL_DEPTH_FUNC, 1); }},
    {"depth writes", [] { return doubles(GL_DEPTH_WRITEMASK, 1); }},
    {"texturing", [] { return std::vector<double>{double(glIsEnabled(GL_TEXTURE_2D))}; }},
    {"texture binding", [] { return doubles(GL_TEXTURE_BINDING_2D, 1); }},
    {"texture environment",
     [] {
         GLint mode = 0;
         glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
         return std::vector<double>{double(mode)};
     }},
    {"colour", [] { return doubles(GL_CURRENT_COLOR, 4); }},
    {"texture coordinate", [] { return doubles(GL_CURRENT_TEXTURE_COORDS, 4); }},
    {"blending", [] { return std::vector<double>{double(glIsEnabled(GL_BLEND))}; }},
    {"line width", [] { return doubles(GL_LINE_WIDTH, 1); }},
    {"viewport", [] { return doubles(GL_VIEWPORT, 4); }},
    {"unpack alignment", [] { return doubles(GL_UNPACK_ALIGNMENT, 1); }},
};

TEST_F(OverlayTest, LeavesEveryStateTheSceneReliesOn) {
    // All of it up at once: the scorecard, a notice, the help and its hint.
    ball->setPosition(Vector3(2, 0.05, 4.5));
    frameAt(1);
    toggleHelp();
    startOverlay(0);
    noticeSendBack(SendBack::hazard, 0);
    const OverlayPicture everything = [] {
        OverlayPicture picture = overlayPicture(0);
        picture.help = true;
        return picture;
    }();
    ASSERT_FALSE(everything.notice.empty());
    ASSERT_TRUE(everything.hint);

    GLuint clubLike = 0;
    glGenTextures(1, &clubLike);
    for (const bool texturing : {false, true}) {
        SCOPED_TRACE(texturing ? "texturing on" : "texturing off");
        // As the scene leaves it: the view, the club's texture bound, the
        // club's placement on the model-view matrix.
        useGameView();
        gluLookAt(9, 3, 10, 5.4, 0.5, 6.9, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, clubLike);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        texturing ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        glTranslatef(5.3f, 0.6f, 7.3f);
        glColor4f(0.25f, 0.5f, 0.75f, 1);
        glTexCoord2f(0.5f, 0.25f);

        std::vector<std::vector<double>> before;
        for (const StateReading& state : sceneState) {
            before.push_back(state.read());
        }
        drawAimLine(aimLine(*ball));
        drawOverlay(everything);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        for (std::size_t i = 0; i < std::size(sceneState); ++i) {
            EXPECT_EQ(sceneState[i].read(), before[i]) << sceneState[i].name;
        }
    }
    glDeleteTextures(1, &clubLike);
}

TEST_F(OverlayTest, NoticesAndTheHintGoByTheCounter) {
    const std::int64_t second = platform.frequency;
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 velocity;
        const char* notice;
    };
    const Case cases[] = {
        {"the hazard", {2, 0.05, 4.5}, {0.5, -1, 0}, "Into the water \u2013 back to the tee"},
        {"off the course", {9, -1.0001, 3}, {0.5, -6, 0}, "Off the course \u2013 back to the tee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t sentBack = 100 * second;
        ball->setPosition(c.position);
        ball->setVelocity(c.velocity);
        frameAt(sentBack);
        EXPECT_EQ(overlayPicture(sentBack).notice, c.notice);
        EXPECT_EQ(nextOverlayChange(sentBack), sentBack + 2 * second);
        frameAt(sentBack + 2 * second - 1);
        EXPECT_EQ(overlayPicture(sentBack + 2 * second - 1).notice, c.notice);
        EXPECT_EQ(overlayPicture(sentBack + 2 * second).notice, "");
        EXPECT_EQ(nextOverlayChange(sentBack + 2 * second), -1);
        framesUntilRest();
    }

    // The hint: the first ten seconds from the setup's counter reading.
    startOverlay(5);
    EXPECT_TRUE(overlayPicture(5).hint);
    EXPECT_EQ(nextOverlayChange(5), 5 + 10 * second);
    EXPECT_TRUE(overlayPicture(4 + 10 * second).hint);
    EXPECT_FALSE(overlayPicture(5 + 10 * second).hint);

    // The hint's pixels, in its box, the last drawn, go with it.
    frameAt(6);
    const TextBox hintBox =
        overlayBoxes(currentPicture(*scene, ballMoving, false, 6).overlay).back();
    EXPECT_GT(whitePixels(hintBox.left, hintBox.top, hintBox.width, hintBox.height), 20);
    frameAt(5 + 10 * second);
    EXPECT_EQ(whitePixels(hintBox.left, hintBox.top, hintBox.width, hintBox.height), 0);
}

TEST_F(OverlayTest, F1OrHShowsTheHelpUntilPressedAgain) {
    const int centre = surfaceSize / 2;
    frameAt(10 * platform.frequency);
    const int before = whitePixels(20, centre - 60, surfaceSize - 40, 120);
    const StrokePreview& preview = strokePreview(*scene, *ball);
    for (const std::uint64_t key : {VirtualKey::f1, VirtualKey::h}) {
        SCOPED_TRACE(key == VirtualKey::f1 ? "F1" : "H");
        pressKey(key);
        EXPECT_TRUE(overlayPicture(0).help);
        EXPECT_FALSE(overlayPicture(0).hint) << "the help covers its hint";
        EXPECT_TRUE(overlayPicture(0, &preview).preview.empty())
            << "the help covers the preview's words";
        runFrame(*scene);
        EXPECT_GT(whitePixels(20, centre - 60, surfaceSize - 40, 120), before + 500);

        pressKey(key);
        EXPECT_FALSE(overlayPicture(0).help);
        EXPECT_FALSE(overlayPicture(0, &preview).preview.empty());
        runFrame(*scene);
        EXPECT_EQ(whitePixels(20, centre - 60, surfaceSize - 40, 120), before);
    }
}

// The help, over the scorecard, fits every window the game keeps: at the
// default size and larger in the other text's size, in a smaller one as
// large as fits.
TEST_F(OverlayTest, TheHelpFitsTheWindowFromTheSmallestSizeUp) {
    OverlayPicture picture;
    picture.scorecard = scorecardLines();
    picture.help = true;
    const auto helpBox = [&](int wide, int high) {
        glViewport(0, 0, wide, high);
        const std::vector<TextBox> boxes = overlayBoxes(picture);
        EXPECT_EQ(boxes.size(), 2u) << "the scorecard, then the help over it";
        return boxes.back();
    };
    // The help at a width with room to spare for its height: at the other
    // text's size unless the width shrinks it.
    const auto unshrunk = [&](int side) { return helpBox(side, 4000); };
    const TextBox atDefault = helpBox(400, 400);
    struct Case {
        const char* name;
        int width;
        int height;
        bool shrunk;
    };
    const Case cases[] = {
        {"the smallest kept size", smallestKeptSide, smallestKeptSide, true},
        {"the smallest width, tall", smallestKeptSide, 600, true},
        {"the smallest height, wide", 600, smallestKeptSide, true},
        {"the default size", 400, 400, false},
        {"a full screen", 1920, 1080, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBox help = helpBox(c.width, c.height);
        EXPECT_GE(help.left, 0);
        EXPECT_GE(help.top, 0);
        EXPECT_LE(help.left + help.width, c.width);
        EXPECT_LE(help.top + help.height, c.height);
        if (c.shrunk) {
            EXPECT_LT(help.height, atDefault.height);
            // As large as fits, to a step of the text's size, which at these
            // sizes is about an eighth of it.
            EXPECT_GT(std::max(help.width * 100 / c.width, help.height * 100 / c.height), 75);
        } else {
            const TextBox full = unshrunk(std::min(c.width, c.height));
            EXPECT_EQ(help.width, full.width);
            EXPECT_EQ(help.height, full.height);
        }
    }

    // Drawn over the hole's name, which it would hide the top of, but under a
    // replay's banner, which says how to stop it.
    const TextBox smallest = helpBox(smallestKeptSide, smallestKeptSide);
    picture.holeName = "The First Hole";
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "a replay's banner" : "the hole's name");
        picture.replay = replay;
        const std::vector<TextBox> boxes = overlayBoxes(picture);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[replay ? 1 : 2].height, smallest.height);
    }
}

// The frame that finds the ball on the cup shows the result above it, with
// the best already counted, before the box; the next round shows neither.
TEST_F(OverlayTest, TheWinFrameShowsTheResultOverTheScene) {
    countStroke();
    countStroke();

    // The scorecard's box, then the result's (and the hint's).
    int atWin = 0;
    std::vector<std::string> card;
    std::string banner;
    platform.onSwap = [&] {
        const std::vector<TextBox> boxes =
            overlayBoxes(currentPicture(*scene, ballMoving, false, platform.now).overlay);
        ASSERT_GE(boxes.size(), 2u);
        const TextBox& result = boxes[1];
        atWin = whitePixels(result.left, result.top, result.width, result.height);
        card = overlayPicture(platform.now).scorecard;
        banner = overlayPicture(platform.now).banner;
    };
    stopBallAt(Vector3(1, 0.15, 3));
    runFrame(*scene);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes.back(),
              std::make_pair(std::string("You win!\n2 strokes (par 5). Best: 2."),
                             std::string("Winner")));
    EXPECT_EQ(banner, "In the cup! 2 strokes (par 5) \u2013 a new best");
    EXPECT_EQ(card,
              (std::vector<std::string>{"Stroke 2", "Par 5 \u2013 The First Hole", "Best 2"}));
    EXPECT_GT(atWin, 200) << "no result over the scene";

    platform.onSwap = nullptr;
    framesUntilRest();
    EXPECT_EQ(overlayPicture(platform.now).banner, "");
    EXPECT_EQ(scorecardLines(),
              (std::vector<std::string>{"Stroke 0", "Par 5 \u2013 The First Hole", "Best 2"}));

    for (int stroke = 0; stroke < 3; ++stroke) {
        countStroke();
    }
    platform.onSwap = [&] { banner = overlayPicture(platform.now).banner; };
    stopBallAt(Vector3(1, 0.15, 3));
    runFrame(*scene);
    EXPECT_EQ(banner, "In the cup! 3 strokes (par 5) \u2013 best 2");
}

}  // namespace

namespace {

// Where the camera's view puts a point, in the overlay's pixels: from the
// viewport's top-left corner.
ScreenPoint overlayPoint(const Vector3& point) {
    std::array<int, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const auto [x, y] = seenAt(point);
    return {x, viewport[3] - y};
}

bool under(const TextBox& box, const ScreenPoint& point) {
    return point.x >= box.left && point.x <= box.left + box.width && point.y >= box.top &&
           point.y <= box.top + box.height;
}

}  // namespace

// Every text up at once, the scorecard, the preview's words, a notice and the
// hint, over the views of a round: none covers the cup, the flag's top, the
// ball or the ring where the next stroke ends, in the window at its first size, a
// wide one and a full screen.
TEST_F(OverlayTest, TextKeepsOffTheCupTheBallAndTheRing) {
    const std::array<int, 2> windows[] = {{400, 400}, {1000, 740}, {1920, 1080}};
    struct View {
        const char* name;
        Vector3 restPoint;
        int leftReleases;
    };
    const View views[] = {
        {"the tee", teeRestPoint, 0},
        {"the tee, turned left", teeRestPoint, 6},
        {"the far field, left of the cup", {2.6, 0.1, 3.4}, 0},
        {"just before the cup", {1.7, 0.1, 3.9}, 0},
        {"beside the cup", {1.9, 0.1, 2.3}, 0},
        {"behind the cup", {0.6, 0.1, 1.8}, -4},
        {"the far field, towards the plates", {4.2, 0.1, 3.6}, 3},
        {"the near field, left", {1.5, 0.1, 6.5}, 0},
    };
    for (const auto& [wide, high] : windows) {
        glViewport(0, 0, wide, high);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, static_cast<double>(wide) / high, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        for (const View& view : views) {
            SCOPED_TRACE(std::string(view.name) + " at " + std::to_string(wide) + " x " +
                         std::to_string(high));
            stopBallAt(view.restPoint);
            frameAt(platform.now);
            turn(view.leftReleases);
            askToQuit(platform.now);
            const Picture picture = currentPicture(*scene, ballMoving, false, platform.now);
            ASSERT_TRUE(picture.previewShown);
            ASSERT_TRUE(picture.overlay.hint);
            const std::vector<TextBox> boxes = overlayBoxes(picture.overlay);
            ASSERT_EQ(boxes.size(), 4u) << "the scorecard, the preview, the notice, the hint";
            const Vector3 cup = hole.position();
            const std::pair<const char*, Vector3> points[] = {
                {"the cup", cup},
                {"the flag's top", cup + Vector3(0, flagPoleHeight, 0)},
                {"the ball", ball->position()},
                {"the ring", picture.preview.endPoint},
            };
            for (const TextBox& box : boxes) {
                EXPECT_FALSE(box.faint);
                for (const auto& [name, point] : points) {
                    const ScreenPoint at = overlayPoint(point);
                    EXPECT_FALSE(under(box, at))
                        << name << " at " << at.x << ", " << at.y << " under the box at "
                        << box.left << ", " << box.top << " of " << box.width << " x "
                        << box.height;
                }
            }
        }
    }
}

// Where every corner covers a point to keep clear, the scorecard takes the
// first and is drawn faint: the scene under it shows through more.
TEST_F(OverlayTest, ABoxWithNoFreePlaceIsDrawnFaint) {
    OverlayPicture picture;
    picture.scorecard = scorecardLines();
    const OverlayPicture clearOfAll = picture;
    const TextBox free = overlayBoxes(picture).at(0);
    EXPECT_FALSE(free.faint);
    for (const double x : {10.0, 390.0}) {
        for (const double y : {10.0, 390.0}) {
            picture.keepClear.push_back({x, y});
        }
    }
    const TextBox faint = overlayBoxes(picture).at(0);
    EXPECT_TRUE(faint.faint);
    EXPECT_EQ(faint.left, free.left);
    EXPECT_EQ(faint.top, free.top);

    // On a grey scene, the backing's corner, clear of the text.
    const auto backing = [&](const OverlayPicture& shown) {
        glClearColor(0.8f, 0.8f, 0.8f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        drawOverlay(shown);
        return pixel(free.left + 1, surfaceSize - free.top - 2)[0];
    };
    const int clearShown = backing(clearOfAll);
    const int faintShown = backing(picture);
    EXPECT_NEAR(clearShown, 0.8 * 0.4 * 255, 3);
    EXPECT_GT(faintShown, clearShown + 40);
}
