#include "game/overlay.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "game/process_state.h"
#include "game/replay.h"
#include "game/scorecard.h"
#include "physics/ball.h"
#include "platform/text_renderer.h"

namespace {

// How long the notices and the help hint stay up, seconds.
constexpr double sendBackSeconds = 2.0;
constexpr double noReplaySeconds = 2.0;
constexpr double quitAskSeconds = 3.0;
constexpr double hintSeconds = 10.0;
constexpr double holeNameSeconds = 3.0;

const char* const noReplayNotice = "No best round to watch";
const char* const hazardNotice = "Into the water \u2013 back to the tee";
const char* const offCourseNotice = "Off the course \u2013 back to the tee";
const char* const quitNotice = "Press Esc again to quit";
const char* const soundOnNotice = "Sound on";
const char* const soundOffNotice = "Sound off \u2013 M turns it on";
const char* const hint = "F1: help";
// Where the hint goes while a replay plays.
const char* const replayBanner = "Replay \u2013 any key or click stops it";
// How to play, short enough for a 400-pixel window.
const char* const helpLines[] = {
    "Left, Right arrows: turn the view and putter",
    "Up, Down arrows: view nearer or farther",
    "W or S, Space: swing the putter up or down;",
    "at the bottom of the swing, again strikes.",
    "Mouse: press and move up or down, the same.",
    "Gamepad: D-pad, A down, Y up, Start: help",
    "Rest the ball on the black cup to win.",
    "P: show or hide the next stroke's path",
    "R: start again   V: watch your best round",
    "M: sound off or on   F11: fullscreen",
    "F1 or H: close this help",
    "Esc: quit (twice once you have played)",
};
constexpr std::size_t helpLineCount = sizeof helpLines / sizeof helpLines[0];

// The text's size in pixels is the window's smaller side over this, within
// the limits below: readable at 400 × 400, not overbearing at full screen.
constexpr int sidePerTextSize = 27;
constexpr int smallestTextSize = 13;
constexpr int largestTextSize = 40;

// The backing behind each box of text.
constexpr float backingGrey = 0.0f;
constexpr float backingOpacity = 0.6f;

TextRenderer* textRenderer = nullptr;
std::int64_t runStart = 0;
bool helpShown = false;
std::string noticeText;
std::int64_t noticeRaised = 0;
double noticeSeconds = 0;
std::string bannerText;

std::int64_t ticks(double seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<double>(counterFrequency));
}

// The hole's name, and when it started to show.
std::string holeNameText;
std::int64_t holeNameShown = 0;

bool holeNameUp(std::int64_t now) {
    return !holeNameText.empty() && now - holeNameShown < ticks(holeNameSeconds);
}

bool noticeUp(std::int64_t now) {
    return !noticeText.empty() && now - noticeRaised < ticks(noticeSeconds);
}

// Without a font nothing of the text is drawn, and nothing of it is in the picture.
bool textShown() {
    return textRenderer != nullptr && textRenderer->hasFont();
}

bool hintUp(std::int64_t now) {
    return !helpShown && now - runStart < ticks(hintSeconds);
}

// One line of text as a texture, made again only when its text or size changes.
struct Label {
    std::string text;
    int size = 0;
    GLuint texture = 0;
    int width = 0;   // pixels; 0 when there is nothing to draw
    int height = 0;  // pixels
    float right = 0;   // texture coordinates of the text's far corner
    float bottom = 0;
};

// The least power of two not below the size.
int powerOfTwo(int size) {
    int power = 1;
    while (power < size) {
        power *= 2;
    }
    return power;
}

// Each text has a slot of its own, so that one text coming or going leaves
// the others' textures alone.
enum Slot : std::size_t {
    scorecardSlot = 0,
    scorecardLineCount = 3,
    holeNameSlot = scorecardSlot + scorecardLineCount,
    noticeSlot = holeNameSlot + 1,
    bannerSlot = noticeSlot + 1,
    hintSlot = bannerSlot + 1,
    helpSlot = hintSlot + 1,
    previewSlot = helpSlot + helpLineCount,
    previewLineCount = 3,
    slotCount = previewSlot + previewLineCount,
};
std::vector<Label> labels(slotCount);

const Label& label(std::size_t slot, const std::string& text, int size) {
    Label& line = labels[slot];
    if (line.text == text && line.size == size) {
        return line;
    }
    line.text = text;
    line.size = size;
    const TextImage image = textRenderer->render(text, size);
    line.width = image.width;
    line.height = image.height;
    if (image.width == 0 || image.height == 0) {
        line.width = 0;
        return line;
    }
    // The renderer builds its code for a texture anew for each kind of size;
    // with every text in a power-of-two texture, one kind serves them all.
    const int textureWidth = powerOfTwo(image.width);
    const int textureHeight = powerOfTwo(image.height);
    std::vector<unsigned char> texels(
        static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight), 0);
    for (int row = 0; row < image.height; ++row) {
        std::copy_n(image.coverage.begin() + static_cast<std::ptrdiff_t>(row) * image.width,
                    image.width, texels.begin() + static_cast<std::ptrdiff_t>(row) * textureWidth);
    }
    line.right = static_cast<float>(image.width) / static_cast<float>(textureWidth);
    line.bottom = static_cast<float>(image.height) / static_cast<float>(textureHeight);
    if (line.texture == 0) {
        glGenTextures(1, &line.texture);
    }
    glBindTexture(GL_TEXTURE_2D, line.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The rows are a multiple of 4 bytes, as the default unpack alignment reads them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, textureWidth, textureHeight, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, texels.data());
    return line;
}

// Lines of text stacked in a box; pixels, y down.
struct Box {
    std::vector<const Label*> lines;
    int padding = 0;

    int width() const {
        int widest = 0;
        for (const Label* line : lines) {
            widest = std::max(widest, line->width);
        }
        return widest + 2 * padding;
    }
    int height() const {
        int total = 0;
        for (const Label* line : lines) {
            total += line->height;
        }
        return total + 2 * padding;
    }
    bool empty() const { return width() == 2 * padding; }
};

// A rectangle in pixels, y down, with the texture from (0, 0) to (s, t).
void rectangle(int left, int top, int right, int bottom, float s = 1, float t = 1) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(left, top);
    glTexCoord2f(0, t);
    glVertex2i(left, bottom);
    glTexCoord2f(s, t);
    glVertex2i(right, bottom);
    glTexCoord2f(s, 0);
    glVertex2i(right, top);
    glEnd();
}

void drawBox(const Box& box, int left, int top) {
    if (box.empty()) {
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glColor4f(backingGrey, backingGrey, backingGrey, backingOpacity);
    rectangle(left, top, left + box.width(), top + box.height());

    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    int y = top + box.padding;
    for (const Label* line : box.lines) {
        if (line->width > 0) {
            glBindTexture(GL_TEXTURE_2D, line->texture);
            rectangle(left + box.padding, y, left + box.padding + line->width, y + line->height,
                      line->right, line->bottom);
        }
        y += line->height;
    }
}

// On a high-density desktop the limits are as many times larger as its
// pixels are smaller, so that the text keeps its size and gains sharpness.
int textSize(int width, int height) {
    const double scale = platform().pixelScale();
    const auto scaled = [scale](int size) {
        return static_cast<int>(std::lround(size * scale));
    };
    return std::clamp(std::min(width, height) / sidePerTextSize, scaled(smallestTextSize),
                      scaled(largestTextSize));
}

}  // namespace

bool OverlayPicture::operator==(const OverlayPicture& other) const {
    return scorecard == other.scorecard && preview == other.preview && notice == other.notice &&
           holeName == other.holeName && help == other.help && hint == other.hint && replay == other.replay &&
           banner == other.banner && aimShown == other.aimShown && (!aimShown || aim == other.aim);
}

void useTextRenderer(TextRenderer* renderer) {
    textRenderer = renderer;
}

void startOverlay(std::int64_t now) {
    runStart = now;
    helpShown = false;
    noticeText.clear();
    holeNameText.clear();
    bannerText.clear();
    // The textures of an earlier run went with its OpenGL context.
    labels.assign(slotCount, Label{});
}

void toggleHelp() {
    helpShown = !helpShown;
}

void raiseNotice(const char* text, double seconds, std::int64_t now) {
    noticeText = text;
    noticeSeconds = seconds;
    noticeRaised = now;
}

void noticeSendBack(SendBack rule, std::int64_t now) {
    if (rule == SendBack::none) {
        return;
    }
    raiseNotice(rule == SendBack::hazard ? hazardNotice : offCourseNotice, sendBackSeconds, now);
}

void noticeNoReplay(std::int64_t now) {
    raiseNotice(noReplayNotice, noReplaySeconds, now);
}

void noticeSound(bool on, std::int64_t now) {
    raiseNotice(on ? soundOnNotice : soundOffNotice, sendBackSeconds, now);
}

void noticeHoleName(const std::string& name, std::int64_t now) {
    holeNameText = name;
    holeNameShown = now;
}

void askToQuit(std::int64_t now) {
    raiseNotice(quitNotice, quitAskSeconds, now);
}

// The rule goes by the notice's own time, so that the second Esc quits for
// exactly as long as the player is told it will; without text the same time
// holds.
bool quitAsked(std::int64_t now) {
    return noticeText == quitNotice && now - noticeRaised < ticks(noticeSeconds);
}

void showBanner(const std::string& text) {
    bannerText = text;
}

OverlayPicture overlayPicture(std::int64_t now, const StrokePreview* preview) {
    OverlayPicture picture;
    if (textShown()) {
        picture.scorecard = scorecardLines();
        // The help stands over the middle of the window and would cover the
        // preview's words half, leaving both unreadable.
        if (preview != nullptr && !helpShown) {
            picture.preview = strokePreviewLines(*preview);
        }
        if (noticeUp(now)) {
            picture.notice = noticeText;
        }
        if (holeNameUp(now)) {
            picture.holeName = holeNameText;
        }
        picture.help = helpShown;
        picture.hint = hintUp(now);
        picture.replay = watchingReplay();
        picture.banner = bannerText;
    }
    // The aim line goes with the club, which is drawn while the ball rests,
    // and gives way to the preview's path.
    picture.aimShown = !ballMoving && ball != nullptr && preview == nullptr;
    if (picture.aimShown) {
        picture.aim = aimLine(*ball);
    }
    return picture;
}

std::int64_t nextOverlayChange(std::int64_t now) {
    std::int64_t next = -1;
    if (!textShown()) {
        return next;
    }
    auto consider = [&next](std::int64_t due) {
        if (next < 0 || due < next) {
            next = due;
        }
    };
    if (noticeUp(now)) {
        consider(noticeRaised + ticks(noticeSeconds));
    }
    if (holeNameUp(now)) {
        consider(holeNameShown + ticks(holeNameSeconds));
    }
    if (hintUp(now)) {
        consider(runStart + ticks(hintSeconds));
    }
    return next;
}

void drawOverlay(const OverlayPicture& picture) {
    if (!textShown()) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    const int size = textSize(width, height);
    const int margin = size / 2;

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT |
                 GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    Box scorecard{{}, margin};
    for (std::size_t line = 0; line < picture.scorecard.size() && line < scorecardLineCount; ++line) {
        scorecard.lines.push_back(&label(scorecardSlot + line, picture.scorecard[line], size));
    }
    drawBox(scorecard, margin, margin);
    int lineTop = 2 * margin + scorecard.height();
    if (!picture.holeName.empty()) {
        const Box name{{&label(holeNameSlot, picture.holeName, size)}, margin};
        drawBox(name, width - margin - name.width(), margin);
    }

    // What the next stroke does, under the strokes it adds to.
    Box preview{{}, margin};
    for (std::size_t line = 0; line < picture.preview.size() && line < previewLineCount; ++line) {
        preview.lines.push_back(&label(previewSlot + line, picture.preview[line], size));
    }
    if (!preview.empty()) {
        drawBox(preview, margin, lineTop);
        lineTop += margin + preview.height();
    }

    // Below the scorecard and the preview, which a wide line would cover in a
    // small window, and above the ball, which rests at the centre of the view.
    if (!picture.banner.empty()) {
        const Box banner{{&label(bannerSlot, picture.banner, size)}, margin};
        drawBox(banner, (width - banner.width()) / 2, lineTop);
        lineTop += banner.height() + margin;
    }
    if (!picture.notice.empty()) {
        const Box notice{{&label(noticeSlot, picture.notice, size)}, margin};
        drawBox(notice, (width - notice.width()) / 2, lineTop);
    }
    if (picture.help) {
        Box help{{}, margin};
        for (std::size_t line = 0; line < helpLineCount; ++line) {
            help.lines.push_back(&label(helpSlot + line, helpLines[line], size));
        }
        drawBox(help, (width - help.width()) / 2, (height - help.height()) / 2);
    }
    if (picture.hint || picture.replay) {
        const Box hintBox{{&label(hintSlot, picture.replay ? replayBanner : hint, size)}, margin};
        drawBox(hintBox, (width - hintBox.width()) / 2, height - margin - hintBox.height());
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void releaseOverlayTextures() {
    for (Label& line : labels) {
        if (line.texture != 0) {
            glDeleteTextures(1, &line.texture);
        }
    }
    labels.assign(slotCount, Label{});
}
