// What the game plays, and when, on the whole course: the rules on the
// scripted platform with a player that records what it is asked to play.
#include "game/sounds.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/frame_sequence.h"
#include "game/golf_game.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/replay.h"
#include "game/settings.h"
#include "physics/ball.h"
#include "platform/sound_player.h"
#include "tests/support/game_fixture.h"

namespace {

struct Played {
    std::string name;
    double volume;
    int frame;                // the frame that asked for it, counted by the test
    std::size_t boxesBefore;  // message boxes shown before it
};

class RecordingPlayer : public SoundPlayer {
public:
    explicit RecordingPlayer(const ScriptedPlatform& boxesFrom) : platform(boxesFrom) {}
    void play(const std::string& name, double volume) override {
        played.push_back({name, volume, frame, platform.boxes.size()});
    }
    void stopAll() override { ++stops; }
    void open() override { ++opens; }
    bool holdsDevice() const override { return false; }
    void rest() override {}
    void wake() override {}

    std::vector<Played> played;
    int frame = 0;
    int stops = 0;
    int opens = 0;

private:
    const ScriptedPlatform& platform;
};

class SoundsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        restartWithPlayer();
        ASSERT_EQ(framesUntilRest(), teeDropFrames);
    }

    void restartWithPlayer() {
        restartGame([this] { useSoundPlayer(&player); });
    }

    // The real swing from the reset club: two steps down, then the strike.
    static void swingAndStrike() {
        for (int step = 0; step < 3; ++step) {
            onMouse(Message::LeftButtonDown, 200, 200);
            onMouse(Message::MouseMove, 200, 250);
        }
    }

    // Frames, each counted, until one ends with the ball at rest.
    void playUntilRest() {
        for (int frame = 0; frame < 2000; ++frame) {
            ++player.frame;
            runFrame(*scene);
            if (!ballMoving) {
                return;
            }
        }
        FAIL() << "the ball never came to rest";
    }

    // A key pressed and released by the player.
    static void release(std::uint64_t key) {
        GolfGame game;
        game.key(Message::KeyDown, key);
        game.key(Message::KeyUp, key);
    }

    RecordingPlayer player{platform};
};

// The device opens once the first frame is presented, so that the first
// picture does not wait for the audio driver, and only then.
TEST_F(SoundsTest, TheFirstFrameOpensTheDeviceAndTheDropOntoTheTeeIsQuiet) {
    EXPECT_EQ(player.opens, 1);
    EXPECT_TRUE(player.played.empty());

    player.opens = 0;
    restartWithPlayer();
    EXPECT_EQ(player.opens, 0) << "opened before the first frame";
    runFrame(*scene);
    EXPECT_EQ(player.opens, 1);
    framesUntilRest();
    EXPECT_EQ(player.opens, 1) << "opened again";
}

TEST_F(SoundsTest, SoundsFollowWhatTheBallDoes) {
    struct Expected {
        const char* name;
        double volume;
    };
    struct Case {
        const char* name;
        // After the strike from the tee: where the ball is put and how it moves.
        Vector3 position;
        Vector3 velocity;
        // The sounds after the strike's, in order, each from a frame of its own.
        std::vector<Expected> sounds;
        // Whether those are all: the ball sent back sounds nothing else.
        bool allOfThem = false;
    };
    const Case cases[] = {
        // Straight into the wall along x = 8, in the air: the whole speed is
        // the normal component.
        {"a hard hit on a wall", {7.85, 0.3, 6}, {4, 0, 0}, {{"wall", 1.0}}},
        {"a softer hit on a wall", {7.85, 0.3, 6}, {2.4, 0, 0}, {{"wall", 0.8}}},
        // Along the ground at the speed of a roll: a contact every frame, and
        // none of them sounds.
        {"a roll on the ground", {4, 0.098, 6.5}, {2.3, 0, 0}, {}},
        {"onto the water", {2, 0.05, 4.5}, {0.5, -1, 0}, {{"splash", 0.8}}, true},
        {"off the course", {9, -1.0001, 3}, {0.5, -6, 0}, {{"fall", 0.8}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartWithPlayer();
        framesUntilRest();
        player.played.clear();

        swingAndStrike();
        ASSERT_EQ(player.played.size(), 1u);
        EXPECT_EQ(player.played[0].name, "strike");
        EXPECT_DOUBLE_EQ(player.played[0].volume, 1.0) << "a full swing's strike";
        player.played.clear();
        ball->setPosition(c.position);
        ball->setVelocity(c.velocity);
        playUntilRest();

        ASSERT_GE(player.played.size(), c.sounds.size());
        for (std::size_t i = 0; i < c.sounds.size(); ++i) {
            EXPECT_EQ(player.played[i].name, c.sounds[i].name);
            EXPECT_NEAR(player.played[i].volume, c.sounds[i].volume, 0.01);
        }
        if (c.allOfThem) {
            EXPECT_EQ(player.played.size(), c.sounds.size());
        }
        if (c.sounds.empty()) {
            EXPECT_TRUE(player.played.empty()) << player.played.size() << " sounds, the first "
                                               << player.played[0].name;
        }
        // However the ball bounces on, one sound a frame at most.
        for (std::size_t i = 1; i < player.played.size(); ++i) {
            EXPECT_LT(player.played[i - 1].frame, player.played[i].frame);
        }
    }
}

TEST_F(SoundsTest, AWinSoundsTheCupAndThePhraseBeforeItsBox) {
    const Vector3 onTheHole(1, 0.15, 3);
    struct Case {
        const char* name;
        int strokes;
        const char* phrase;
    };
    // The first win is a new best; one with more strokes is not, one with
    // fewer is again.
    const Case wins[] = {{"the first win", 3, "best"},
                         {"a win in more strokes", 4, "win"},
                         {"a win in fewer strokes", 2, "best"}};
    for (const Case& win : wins) {
        SCOPED_TRACE(win.name);
        for (int stroke = 1; stroke < win.strokes; ++stroke) {
            swingAndStrike();
            stopBallAt(Vector3(4, 0.098, 6.5));
            runFrame(*scene);
        }
        // The last stroke rests on the hole.
        swingAndStrike();
        stopBallAt(onTheHole);
        player.played.clear();
        const std::size_t boxes = platform.boxes.size();
        runFrame(*scene);
        ASSERT_EQ(platform.boxes.size(), boxes + 1);
        ASSERT_EQ(player.played.size(), 2u);
        EXPECT_EQ(player.played[0].name, "cup");
        EXPECT_EQ(player.played[1].name, win.phrase);
        for (const Played& sound : player.played) {
            EXPECT_EQ(sound.boxesBefore, boxes) << sound.name << " sounds before the box";
        }
        // The new round's drop onto the tee is quiet.
        player.played.clear();
        framesUntilRest();
        EXPECT_TRUE(player.played.empty());
    }
}

TEST_F(SoundsTest, MSilencesEverythingUntilPressedAgainAndTheNextRunKeepsIt) {
    release(VirtualKey::m);
    EXPECT_TRUE(soundMuted());
    EXPECT_EQ(player.stops, 1) << "what plays stops at once";
    swingAndStrike();
    playUntilRest();
    EXPECT_TRUE(player.played.empty());
    EXPECT_TRUE(readSettings(settingsFile()).muted);
    startSound();
    EXPECT_TRUE(soundMuted()) << "the next run starts as this one was left";
    // The same key as a replay delivers it is the round's, not the player's.
    onKey(Message::KeyDown, VirtualKey::m);
    onKey(Message::KeyUp, VirtualKey::m);
    EXPECT_TRUE(soundMuted()) << "a replayed M turned the sound on";

    release(VirtualKey::m);
    EXPECT_FALSE(soundMuted());
    swingAndStrike();
    ASSERT_FALSE(player.played.empty());
    EXPECT_EQ(player.played[0].name, "strike");
    EXPECT_FALSE(readSettings(settingsFile()).muted);
    startSound();
    EXPECT_FALSE(soundMuted());

    // --mute silences this run alone.
    muteThisRun();
    startSound();
    EXPECT_TRUE(soundMuted());
    EXPECT_FALSE(readSettings(settingsFile()).muted);
}

TEST_F(SoundsTest, AStrikeSoundsByItsSpeed) {
    // From the top of the swing down: a step of 9 degrees, not 10.
    for (int step = 0; step < 11; ++step) {
        onMouse(Message::LeftButtonDown, 200, 200);
        onMouse(Message::MouseMove, 200, 150);
    }
    for (int step = 0; step < 14; ++step) {
        onMouse(Message::LeftButtonDown, 200, 200);
        onMouse(Message::MouseMove, 200, 250);
    }
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played[0].name, "strike");
    EXPECT_NEAR(player.played[0].volume, 0.9, 1e-9);
}

}  // namespace
