#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/aim_line.h"
#include "game/frame_rules.h"
#include "game/stroke_preview.h"

class TextRenderer;

// A point of the window, pixels from the viewport's top-left corner, y down.
struct ScreenPoint {
    double x;
    double y;

    bool operator==(const ScreenPoint& other) const { return x == other.x && y == other.y; }
};

// Everything the overlay adds to the picture: two pictures with equal values
// look the same. The texts come from the scorecard, the next stroke's
// preview, the notice, the help and its hint; the aim line is drawn into the
// scene itself. The text is placed off the points the picture holds.
struct OverlayPicture {
    std::vector<std::string> scorecard;
    std::vector<std::string> preview;  // empty while the preview is hidden
    std::string notice;                // empty when none is up
    std::string holeName;              // the hole's, for a while after it starts
    bool help = false;
    bool hint = false;
    bool replay = false;  // a replay plays: says so where the hint goes
    std::string banner;   // the round's result, above the ball; empty when none
    bool aimShown = false;
    AimLine aim;
    // Where the view puts the cup and its flag, and while the ball rests the
    // ball and where the next stroke ends: text covers none of them while it
    // has a place that does not.
    std::vector<ScreenPoint> keepClear;
    // Points along the next stroke's path or the aim line, which text keeps
    // off where it can.
    std::vector<ScreenPoint> path;

    bool operator==(const OverlayPicture& other) const;
    bool operator!=(const OverlayPicture& other) const { return !(*this == other); }
};

// Where the text comes from: set once before the run. Null, or a renderer
// without a font, shows no text, and the picture then holds none; the game
// plays on without it.
void useTextRenderer(TextRenderer* renderer);

// The run starts at this counter reading: the help hint shows for its first
// ten seconds. No notice is up and the help is hidden.
void startOverlay(std::int64_t now);

// F1 or H: shows the help until it is asked for again.
void toggleHelp();
bool helpShown();
// Shows the help or hides it: a watched replay gives the player's back.
void showHelp(bool shown);

// The ball was sent back at this counter reading: a notice says why for two
// seconds. No notice for SendBack::none.
void noticeSendBack(SendBack rule, std::int64_t now);

// V found no best round that it can play: a notice says so for two seconds.
void noticeNoReplay(std::int64_t now);
// M turned the sound on or off at this counter reading: a notice says which
// for two seconds.
void noticeSound(bool on, std::int64_t now);

// A hole starts at this counter reading: its name shows for ten seconds,
// below the scene with the help hint, and goes when the hint goes.
void noticeHoleName(const std::string& name, std::int64_t now);

// Escape was pressed with a round under way: "Press Esc again to quit" for
// three seconds.
void askToQuit(std::int64_t now);

// N or B was released with a round under way: "Press N again for the next
// hole" (or B, the previous one) for three seconds.
void askToChangeHole(bool next, std::int64_t now);
// Whether that notice is still up for the same key: a second one now goes.
bool changeHoleAsked(bool next, std::int64_t now);

// Whether that notice is still up: a second Escape now quits.
bool quitAsked(std::int64_t now);

// A line over the scene, above the ball (the round's result at a win),
// until it is set to empty.
void showBanner(const std::string& text);

// What the overlay shows at this counter reading, with the words of the next
// stroke's preview when it is shown (not null), and, while a replay is
// watched, that it is. The aim line shows while the ball rests and the
// preview does not.
OverlayPicture overlayPicture(std::int64_t now, const StrokePreview* preview = nullptr,
                              bool replayWatched = false);

// The counter reading after now at which the picture changes by itself (a
// notice or the hint goes); -1 when nothing is due, as without text.
std::int64_t nextOverlayChange(std::int64_t now);

// A box of text as drawOverlay places it: pixels from the viewport's
// top-left corner, y down. A box that covers a point to keep clear, as every
// place for it would, is drawn fainter, so that what is under it shows.
struct TextBox {
    int left;
    int top;
    int width;
    int height;
    bool faint;
};

// The boxes of the picture's texts in the current viewport, in the order they
// are drawn. The scorecard with the preview's words under it takes the first
// corner of the window, from the top left, that covers none of the points to
// keep clear and the fewest of the path; the result and the notice, then the
// hint, go centred at the bottom or the top, else in a corner, in the same
// way and off the boxes placed before them. The help, asked for, stands over
// the middle, over the rest but for a replay's banner, in a smaller text
// where the window is too small for it. Empty without text.
std::vector<TextBox> overlayBoxes(const OverlayPicture& picture);

// Draws the picture's texts over the scene, in the window's own pixels, each
// on a dark translucent backing, where overlayBoxes places them; a text is
// made into a texture only when it changes. Leaves every OpenGL state as it
// found it.
void drawOverlay(const OverlayPicture& picture);

// Deletes the texts' textures from the current OpenGL context and puts all
// of the overlay back as a fresh process has it, with no text service. The
// game never needs it; resetGameState calls it.
void resetOverlay();
