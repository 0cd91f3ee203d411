#include "game/golf_game.h"

#include "course/course_file.h"
#include "game/best_round.h"
#include "game/frame_sequence.h"
#include "game/game_setup.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/recording.h"
#include "game/replay.h"
#include "game/scorecard.h"
#include "game/settings.h"
#include "game/sounds.h"
#include "game/state_files.h"

namespace {

// How the game takes the player's input in one of its modes.
struct Mode {
    void (*key)(Message message, std::uint64_t virtualKey);
    void (*mouse)(Message message, int x, int y);
    // Escape went down: whether the game quits now.
    bool (*escape)();
    // The player's events reach the game while the ball moves.
    bool takesEventsWhileMoving;
};

// The scene the game was set up in, which another hole is built in.
struct GolfGameState {
    Scene* scene = nullptr;
};

GolfGameState state;

// N or B: the next or the previous hole, at once before the round's first
// stroke and otherwise when asked again within a moment, as Escape quits.
void changeHole(bool next) {
    const std::int64_t now = platform().counter();
    if (strokesThisRound() != 0 && !changeHoleAsked(next, now)) {
        askToChangeHole(next, now);
        return;
    }
    const std::vector<Course> courses = shippedCourses();
    std::size_t at = 0;
    while (at < courses.size() && courseIdentity(courses[at]) != playedCourseIdentity()) {
        ++at;
    }
    const std::size_t count = courses.size();
    changeCourse(*state.scene, courses[next ? (at + 1) % count : (at + count - 1) % count]);
}

// A round played: every input is recorded (but pointer moves that do
// nothing, see playMouse); V, M, N and B, which act on release as the other
// keys do, are the player's and not the round's: recorded with the rest, so
// that the keys' state replays alike, but a replay of them neither watches,
// mutes nor changes the hole. Then the handlers.
void playKey(Message message, std::uint64_t virtualKey) {
    if (isRecordable(message)) {
        record({message, virtualKey, 0, 0});
    }
    if (releaseActs(message)) {
        if (virtualKey == VirtualKey::v) {
            watchBestRound(platform().counter());
        } else if (virtualKey == VirtualKey::m) {
            toggleSoundMuted();
            noticeSound(!soundMuted(), platform().counter());
        } else if (virtualKey == VirtualKey::n || virtualKey == VirtualKey::b) {
            changeHole(virtualKey == VirtualKey::n);
        }
    }
    onKey(message, virtualKey);
}

// A pointer move does something only while a press has armed a swing step:
// the others are not kept, so that a long round of moves still fits its file.
void playMouse(Message message, int x, int y) {
    const bool matters = message != Message::MouseMove || playerInputState().dragging;
    if (isRecordable(message) && matters) {
        record({message, 0, x, y});
    }
    onMouse(message, x, y);
}

// Escape quits at once before the first stroke, and otherwise when pressed
// again within a moment.
bool playEscape() {
    return onEscape(platform().counter());
}

// A replay watched: a key going down or a button press stops it and reaches
// nothing else; the other inputs are ignored, and Escape only stops it.
void watchKey(Message message, std::uint64_t) {
    if (message == Message::KeyDown) {
        stopReplay();
    }
}

void watchMouse(Message message, int, int) {
    if (message == Message::LeftButtonDown || message == Message::RightButtonDown) {
        stopReplay();
    }
}

bool watchEscape() {
    stopReplay();
    return false;
}

constexpr Mode playing{playKey, playMouse, playEscape, false};
constexpr Mode watching{watchKey, watchMouse, watchEscape, true};

const Mode& mode() {
    return watchingReplay() ? watching : playing;
}

}  // namespace

int GolfGame::setup(Scene& scene) {
    // What a game killed while it kept its files left behind.
    for (const std::string& file :
         {bestRoundFile(), bestReplayFile(), lastReplayFile(), settingsFile()}) {
        removeLeftTemporaries(file);
    }
    state.scene = &scene;
    return setupGame(scene);
}

bool GolfGame::frame(Scene& scene) {
    return runFrame(scene);
}

void GolfGame::key(Message message, std::uint64_t virtualKey) {
    mode().key(message, virtualKey);
}

void GolfGame::mouse(Message message, int x, int y) {
    mode().mouse(message, x, y);
}

Stillness GolfGame::still(Scene& scene) {
    Stillness stillness = gameIsStill(scene);
    stillness.mayRest = soundHoldsDevice();
    return stillness;
}

void GolfGame::rest() {
    restSound();
}

void GolfGame::repaint() {
    redrawWindow();
}

bool GolfGame::takesEventsWhileMoving() {
    return mode().takesEventsWhileMoving;
}

bool GolfGame::escape() {
    return mode().escape();
}
