#include "game/overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include <GL/gl.h>

#include "game/process_state.h"
#include "game/scorecard.h"
#include "physics/ball.h"
#include "platform/text_renderer.h"

namespace {

// How long the notices and the help hint stay up, seconds.
constexpr double sendBackSeconds = 2.0;
constexpr double noReplaySeconds = 2.0;
constexpr double quitAskSeconds = 3.0;
constexpr double hintSeconds = 10.0;
// The hole's name goes with the hint, when the hint goes.
constexpr double holeNameSeconds = hintSeconds;

const char* const noReplayNotice = "No best round to watch";
const char* const hazardNotice = "Into the water \u2013 back to the tee";
const char* const offCourseNotice = "Off the course \u2013 back to the tee";
const char* const quitNotice = "Press Esc again to quit";
const char* const nextHoleNotice = "Press N again for the next hole";
const char* const previousHoleNotice = "Press B again for the previous hole";
const char* const soundOnNotice = "Sound on";
const char* const soundOffNotice = "Sound off \u2013 M turns it on";
const char* const hint = "F1: help";
// Where the hint goes while a replay plays.
const char* const replayBanner = "Replay \u2013 any key or click stops it";
// How to play, short enough for a 400-pixel window; a smaller one shows it
// smaller.
const char* const helpLines[] = {
    "Left, Right arrows: turn the view and putter",
    "Up, Down arrows: view nearer or farther",
    "W up, S or Space down: swing the putter;",
    "at the bottom, S or Space strikes.",
    "Mouse: press and move up or down, the same;",
    "at the bottom, either way strikes.",
    "Backspace: the putter back, a full stroke",
    "Win: rest the ball on the black cup, by the flag.",
    "Distances are in metres.",
    "P: show or hide the next stroke's path",
    "R: start again   V: watch your best round",
    "N, B: the next or the previous hole",
    "M: sound off or on   F11: fullscreen",
    "F1 or H: close this help",
    "Esc: quit (twice once you have played)",
    "Gamepad: D-pad or left stick as the arrows,",
    "A down, Y up, X path, B sound, Start help,",
    "Back quit, right stick press the putter back,",
    "left, right shoulder: previous, next hole,",
    "left, right trigger: start again, best round",
};
constexpr std::size_t helpLineCount = sizeof helpLines / sizeof helpLines[0];

// The text's size in pixels is the window's smaller side over this, within
// the limits below: readable at 400 × 400, not overbearing at full screen.
constexpr int sidePerTextSize = 27;
constexpr int smallestTextSize = 13;
constexpr int largestTextSize = 40;
// The help, in a window too small for it at that size, takes a smaller one,
// but none smaller than this.
constexpr int smallestHelpTextSize = 6;

// The backing behind each box of text, and how much of it and of the text
// a faint box keeps. A touch of blue keeps the letters' edges from ever
// taking the grey of the club's head, which nothing else on the course has.
constexpr float backingBlue = 0.1f;
constexpr float backingOpacity = 0.6f;
// The help's backing, drawn over the other boxes, hides their letters enough
// that its own read clearly.
constexpr float helpBackingOpacity = 0.9f;
constexpr float faintOpacity = 0.45f;

// What a place costs a box: on a box placed before it, it is never chosen
// while another place is free; on a point to keep clear, only when every
// place covers one; each point of the path it covers counts a little.
constexpr int overlapCost = 10000;
constexpr int keepClearCost = 100;

// One line of text as a texture, made again only when its text or size changes.
struct Label {
    std::string text;
    int size = 0;
    GLuint texture = 0;
    int width = 0;    // pixels; 0 when there is nothing to draw
    int height = 0;   // pixels
    float right = 0;  // texture coordinates of the text's far corner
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
    noticeSlot = scorecardSlot + scorecardLineCount,
    bannerSlot = noticeSlot + 1,
    hintSlot = bannerSlot + 1,
    helpSlot = hintSlot + 1,
    previewSlot = helpSlot + helpLineCount,
    previewLineCount = 4,
    slotCount = previewSlot + previewLineCount,
};

// Everything the overlay keeps, put back at once.
struct OverlayState {
    // The text service, set once by the entry point.
    TextRenderer* textRenderer = nullptr;
    // The run's start, for the hint.
    std::int64_t runStart = 0;
    bool help = false;
    std::string notice;  // empty when none is up
    std::int64_t noticeRaised = 0;
    double noticeSeconds = 0;
    std::string banner;
    // The hole's name, and when it started to show.
    std::string holeName;
    std::int64_t holeNameShown = 0;
    // One texture a slot, made again only when its text or size changes.
    std::vector<Label> labels = std::vector<Label>(slotCount);
    // The help's text size for a viewport and the other text's size, found
    // once for them.
    struct HelpFit {
        int width = 0;
        int height = 0;
        int size = 0;
        int fitted = 0;
    } helpFit;
};

OverlayState state;

std::int64_t ticks(double seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<double>(counterFrequency));
}

bool holeNameUp(std::int64_t now) {
    return !state.holeName.empty() && now - state.holeNameShown < ticks(holeNameSeconds);
}

bool noticeUp(std::int64_t now) {
    return !state.notice.empty() && now - state.noticeRaised < ticks(state.noticeSeconds);
}

// Without a font nothing of the text is drawn, and nothing of it is in the picture.
bool textShown() {
    return state.textRenderer != nullptr && state.textRenderer->hasFont();
}

bool hintUp(std::int64_t now) {
    return !state.help && now - state.runStart < ticks(hintSeconds);
}

const Label& label(std::size_t slot, const std::string& text, int size) {
    Label& line = state.labels[slot];
    if (line.text == text && line.size == size) {
        return line;
    }
    line.text = text;
    line.size = size;
    const TextImage image = state.textRenderer->render(text, size);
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
    float backing = backingOpacity;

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

void drawBox(const Box& box, const TextBox& place) {
    if (box.empty()) {
        return;
    }
    const int left = place.left;
    const int top = place.top;
    const float opacity = place.faint ? faintOpacity : 1.0f;
    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 0, backingBlue, box.backing * opacity);
    rectangle(left, top, left + box.width(), top + box.height());

    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, opacity);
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
    const auto scaled = [scale](int size) { return static_cast<int>(std::lround(size * scale)); };
    return std::clamp(std::min(width, height) / sidePerTextSize, scaled(smallestTextSize),
                      scaled(largestTextSize));
}

// A point lies under the box, or within pad pixels of its edge.
bool covers(const TextBox& place, const ScreenPoint& point, int pad) {
    return point.x >= place.left - pad && point.x <= place.left + place.width + pad &&
           point.y >= place.top - pad && point.y <= place.top + place.height + pad;
}

bool overlap(const TextBox& a, const TextBox& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Where a column of boxes may go: its box, and how the boxes line up in it.
enum class Align { left, right, centre };
struct Spot {
    TextBox box;
    Align align;
};

// Of the spots a column may take, the one that costs least, the first of
// equals; faint when it covers a point to keep clear.
Spot cheapestSpot(const std::vector<Spot>& spots, const OverlayPicture& picture,
                  const std::vector<TextBox>& taken, int pad) {
    Spot best = spots.front();
    int bestCost = -1;
    for (const Spot& spot : spots) {
        int cost = 0;
        for (const TextBox& other : taken) {
            cost += overlap(spot.box, other) ? overlapCost : 0;
        }
        int covered = 0;
        for (const ScreenPoint& point : picture.keepClear) {
            covered += covers(spot.box, point, pad) ? 1 : 0;
        }
        cost += covered * keepClearCost;
        for (const ScreenPoint& point : picture.path) {
            cost += covers(spot.box, point, pad) ? 1 : 0;
        }
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = spot;
            best.box.faint = covered > 0;
        }
    }
    return best;
}

// A box and where it goes.
struct PlacedBox {
    Box box;
    TextBox place;
};

// Boxes stacked in a column, a gap apart, each as wide as its own lines.
struct Column {
    std::vector<Box> boxes;
    int gap = 0;

    int width() const {
        int widest = 0;
        for (const Box& box : boxes) {
            widest = std::max(widest, box.width());
        }
        return widest;
    }
    int height() const {
        int total = 0;
        for (const Box& box : boxes) {
            total += box.height() + (total > 0 ? gap : 0);
        }
        return total;
    }
    // The column at the spot of the given left or top, with its own size.
    Spot at(int left, int top, Align align) const {
        return Spot{{left, top, width(), height(), false}, align};
    }
    // Its boxes put in the spot.
    void put(const Spot& spot, std::vector<PlacedBox>& placed) const {
        const TextBox& column = spot.box;
        int top = column.top;
        for (const Box& box : boxes) {
            const int left = spot.align == Align::left ? column.left
                             : spot.align == Align::right
                                 ? column.left + column.width - box.width()
                                 : column.left + (column.width - box.width()) / 2;
            placed.push_back({box, {left, top, box.width(), box.height(), column.faint}});
            top += box.height() + gap;
        }
    }
};

// The help's box at a text size, its padding half the size as the other
// boxes have it, measured without making its textures.
std::array<int, 2> helpBoxSize(int size) {
    int widest = 0;
    int total = 0;
    for (const char* line : helpLines) {
        const TextImage image = state.textRenderer->render(line, size);
        widest = std::max(widest, image.width);
        total += image.height;
    }
    const int padding = size / 2;
    return {widest + 2 * padding, total + 2 * padding};
}

// The help takes the other text's size where it fits the viewport at it, and
// otherwise the largest size at which it fits, so that the smallest window
// still shows all of it.
int helpTextSize(int size, int width, int height) {
    OverlayState::HelpFit& fit = state.helpFit;
    if (fit.width == width && fit.height == height && fit.size == size) {
        return fit.fitted;
    }
    int fitted = size;
    while (fitted > smallestHelpTextSize) {
        const auto [boxWidth, boxHeight] = helpBoxSize(fitted);
        if (boxWidth <= width && boxHeight <= height) {
            break;
        }
        // Straight to about the size that fits, as text grows with its size,
        // then a step at a time for the rounding of the glyphs.
        const double scale = std::min(static_cast<double>(width) / boxWidth,
                                      static_cast<double>(height) / boxHeight);
        fitted =
            std::max(smallestHelpTextSize, std::min(fitted - 1, static_cast<int>(fitted * scale)));
    }
    fit = {width, height, size, fitted};
    return fitted;
}

// Where each box of the picture goes in a viewport of this size, in the
// order they are drawn: the help last, over the rest, but for a replay's
// banner, which says how to stop it.
std::vector<PlacedBox> layOut(const OverlayPicture& picture, int width, int height) {
    const int size = textSize(width, height);
    const int margin = size / 2;
    // A point this near a box's edge is under it: the ball's and the cup's
    // own size on screen, about.
    const int pad = size;

    Box scorecard{{}, margin};
    for (std::size_t line = 0; line < picture.scorecard.size() && line < scorecardLineCount;
         ++line) {
        scorecard.lines.push_back(&label(scorecardSlot + line, picture.scorecard[line], size));
    }
    // What the next stroke does, under the strokes it adds to.
    Box preview{{}, margin};
    for (std::size_t line = 0; line < picture.preview.size() && line < previewLineCount; ++line) {
        preview.lines.push_back(&label(previewSlot + line, picture.preview[line], size));
    }
    Column card{{}, margin};
    for (const Box& box : {scorecard, preview}) {
        if (!box.empty()) {
            card.boxes.push_back(box);
        }
    }
    Column words{{}, margin};
    if (!picture.banner.empty()) {
        words.boxes.push_back(Box{{&label(bannerSlot, picture.banner, size)}, margin});
    }
    if (!picture.notice.empty()) {
        words.boxes.push_back(Box{{&label(noticeSlot, picture.notice, size)}, margin});
    }

    Column hintLine{{}, margin};
    // The hole's name goes with the hint, below the scene, for its first seconds.
    std::string hintText = picture.replay ? replayBanner : picture.hint ? hint : "";
    if (!picture.replay && !picture.holeName.empty()) {
        hintText = picture.holeName + (hintText.empty() ? "" : " \u2013 " + hintText);
    }
    if (!hintText.empty()) {
        hintLine.boxes.push_back(Box{{&label(hintSlot, hintText, size)}, margin});
    }

    std::vector<TextBox> taken;
    std::vector<PlacedBox> placed;
    const auto place = [&](const Column& column, const std::vector<Spot>& spots) {
        if (column.boxes.empty()) {
            return;
        }
        const Spot chosen = cheapestSpot(spots, picture, taken, pad);
        taken.push_back(chosen.box);
        column.put(chosen, placed);
    };
    // Centred at the given heights, then in the corners from the top left.
    const auto spots = [&](const Column& column, std::initializer_list<int> tops) {
        std::vector<Spot> all;
        for (const int top : tops) {
            all.push_back(column.at((width - column.width()) / 2, top, Align::centre));
        }
        const int right = width - margin - column.width();
        const int low = height - margin - column.height();
        for (const Spot& corner :
             {column.at(margin, margin, Align::left), column.at(right, margin, Align::right),
              column.at(margin, low, Align::left), column.at(right, low, Align::right)}) {
            all.push_back(corner);
        }
        return all;
    };
    place(card, spots(card, {}));
    // Over the hint at the bottom, else at the bottom or the top, or a
    // quarter of the way from either edge, else in a corner.
    const int hintHeight = hintLine.height();
    const int wordsHeight = words.height();
    const int bottom = height - margin - wordsHeight;
    place(words, spots(words, {bottom - hintHeight - margin, bottom, margin,
                               height / 4 - wordsHeight / 2, 3 * height / 4 - wordsHeight / 2}));
    const std::size_t hintAt = placed.size();
    place(hintLine, spots(hintLine, {height - margin - hintHeight, margin}));

    if (picture.help) {
        const int helpSize = helpTextSize(size, width, height);
        Box help{{}, helpSize / 2, helpBackingOpacity};
        for (std::size_t line = 0; line < helpLineCount; ++line) {
            help.lines.push_back(&label(helpSlot + line, helpLines[line], helpSize));
        }
        const std::size_t helpAt = picture.replay ? hintAt : placed.size();
        placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(helpAt),
                      {help,
                       {(width - help.width()) / 2, (height - help.height()) / 2, help.width(),
                        help.height(), false}});
    }
    return placed;
}

// The viewport's width and height.
std::array<int, 2> viewportSize() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[2], viewport[3]};
}

void raiseNotice(const char* text, double seconds, std::int64_t now) {
    state.notice = text;
    state.noticeSeconds = seconds;
    state.noticeRaised = now;
}

}  // namespace

bool OverlayPicture::operator==(const OverlayPicture& other) const {
    return scorecard == other.scorecard && preview == other.preview && notice == other.notice &&
           holeName == other.holeName && help == other.help && hint == other.hint &&
           replay == other.replay && banner == other.banner && aimShown == other.aimShown &&
           (!aimShown || aim == other.aim) && keepClear == other.keepClear && path == other.path;
}

void useTextRenderer(TextRenderer* renderer) {
    state.textRenderer = renderer;
    state.helpFit = {};
}

void startOverlay(std::int64_t now) {
    // The textures of an earlier run went with its OpenGL context; the text
    // service stays.
    TextRenderer* const renderer = state.textRenderer;
    state = OverlayState{};
    state.textRenderer = renderer;
    state.runStart = now;
}

void toggleHelp() {
    state.help = !state.help;
}

bool helpShown() {
    return state.help;
}

void showHelp(bool shown) {
    state.help = shown;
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
    state.holeName = name;
    state.holeNameShown = now;
}

void askToQuit(std::int64_t now) {
    raiseNotice(quitNotice, quitAskSeconds, now);
}

// The rule goes by the notice's own time, so that the second Esc quits for
// exactly as long as the player is told it will; without text the same time
// holds.
void askToChangeHole(bool next, std::int64_t now) {
    raiseNotice(next ? nextHoleNotice : previousHoleNotice, quitAskSeconds, now);
}

bool changeHoleAsked(bool next, std::int64_t now) {
    return state.notice == (next ? nextHoleNotice : previousHoleNotice) &&
           now - state.noticeRaised < ticks(state.noticeSeconds);
}

bool quitAsked(std::int64_t now) {
    return state.notice == quitNotice && now - state.noticeRaised < ticks(state.noticeSeconds);
}

void showBanner(const std::string& text) {
    state.banner = text;
}

OverlayPicture overlayPicture(std::int64_t now, const StrokePreview* preview, bool replayWatched) {
    OverlayPicture picture;
    if (textShown()) {
        picture.scorecard = scorecardLines();
        // The help stands over the middle of the window and would cover the
        // preview's words half, leaving both unreadable.
        if (preview != nullptr && !state.help) {
            picture.preview = strokePreviewLines(*preview);
        }
        if (noticeUp(now)) {
            picture.notice = state.notice;
        }
        if (holeNameUp(now)) {
            picture.holeName = state.holeName;
        }
        picture.help = state.help;
        picture.hint = hintUp(now);
        picture.replay = replayWatched;
        picture.banner = state.banner;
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
        consider(state.noticeRaised + ticks(state.noticeSeconds));
    }
    if (holeNameUp(now)) {
        consider(state.holeNameShown + ticks(holeNameSeconds));
    }
    if (hintUp(now)) {
        consider(state.runStart + ticks(hintSeconds));
    }
    return next;
}

std::vector<TextBox> overlayBoxes(const OverlayPicture& picture) {
    std::vector<TextBox> boxes;
    if (!textShown()) {
        return boxes;
    }
    const auto [width, height] = viewportSize();
    for (const PlacedBox& placed : layOut(picture, width, height)) {
        if (!placed.box.empty()) {
            boxes.push_back(placed.place);
        }
    }
    return boxes;
}

void drawOverlay(const OverlayPicture& picture) {
    if (!textShown()) {
        return;
    }
    const auto [width, height] = viewportSize();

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

    for (const PlacedBox& placed : layOut(picture, width, height)) {
        drawBox(placed.box, placed.place);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void resetOverlay() {
    for (Label& line : state.labels) {
        if (line.texture != 0) {
            glDeleteTextures(1, &line.texture);
        }
    }
    state = OverlayState{};
}
