// A won round kept as a replay: recorded at the handlers, written, read back
// without trust, checked without a window, and watched in the window.
#include "game/replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "club/club.h"
#include "game/frame_sequence.h"
#include "game/game_setup.h"
#include "game/golf_game.h"
#include "game/overlay.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/scorecard.h"
#include "game/stroke_preview.h"
#include "physics/ball_mover.h"
#include "physics/course_element.h"
#include "tests/support/game_fixture.h"
#include "tests/support/golden_round.h"
#include "tests/support/vector_expectations.h"

// Names the input in a failure message; GoogleTest finds it beside the type,
// in this file alone.
static void PrintTo(const RecordedInput& input, std::ostream* out) {
    const std::string text = formatReplay(Replay{"", 0, {input}, 0, ""});
    const std::size_t start = text.find('\n') + 1;
    *out << text.substr(start, text.find('\n', start) - start);
}

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stroke of the golden round as its handlers receive it.
std::vector<RecordedInput> strokeInputs(const StrokeInput& stroke) {
    std::vector<RecordedInput> inputs;
    for (const Event& event : strokeEvents(stroke)) {
        inputs.push_back({event.message, event.wParam, static_cast<int>(lowWord(event.lParam)),
                          static_cast<int>(highWord(event.lParam))});
    }
    return inputs;
}

// The same stroke with the keys that swing: W or Page Up a step up, S or
// Page Down a step down, Space too, and at the bottom any of them strikes.
std::vector<RecordedInput> keyStrokeInputs(const StrokeInput& stroke) {
    std::vector<RecordedInput> inputs;
    auto release = [&inputs](std::uint64_t key) {
        inputs.push_back({Message::KeyDown, key});
        inputs.push_back({Message::KeyUp, key});
    };
    for (int turn = 0; turn < std::abs(stroke.turns); ++turn) {
        release(stroke.turns > 0 ? VirtualKey::left : VirtualKey::right);
    }
    for (int step = 0; step < stroke.raises; ++step) {
        release(step % 2 == 0 ? VirtualKey::w : VirtualKey::pageUp);
    }
    const std::uint64_t down[] = {VirtualKey::s, VirtualKey::pageDown, VirtualKey::space};
    int step = 0;
    for (double angle = std::min(26.0 + 10 * stroke.raises, 135.0); angle > 6; angle -= 10) {
        release(down[step++ % 3]);
    }
    release(VirtualKey::space);
    return inputs;
}

const std::string goldenFile = QUINDLE_TEST_REPLAYS "/golden-round.replay";

class ReplayTest : public GameTest {
protected:
    // The shell's loop with the live hooks: a frame, then the input if the
    // ball rests after it (the release after a strike comes while the ball
    // moves, and is dropped); between strokes, frames until it rests again.
    // Returns the point where the ball came to rest.
    Vector3 playLive(const StrokeInput& stroke) { return playLive(strokeInputs(stroke)); }
    Vector3 playLive(const std::vector<RecordedInput>& inputs) {
        for (const RecordedInput& input : inputs) {
            runFrame(*scene);
            if (ballMoving) {
                continue;
            }
            delivered.push_back(input);
            if (input.message == Message::KeyDown || input.message == Message::KeyUp) {
                game.key(input.message, input.key);
            } else {
                game.mouse(input.message, input.x, input.y);
            }
        }
        framesUntilRest();
        // The re-aim put the camera's target on the resting ball.
        return camera.target();
    }

    // Frames while the replay plays; the points where the ball came to rest.
    std::vector<Vector3> watchToTheEnd() {
        std::vector<Vector3> restPoints;
        for (int frame = 0; frame < 100000 && watchingReplay(); ++frame) {
            const bool movingBefore = ballMoving;
            runFrame(*scene);
            if (movingBefore && !ballMoving) {
                restPoints.push_back(ballElement().position());
            }
        }
        EXPECT_FALSE(watchingReplay()) << "the replay never ended";
        return restPoints;
    }

    std::vector<RecordedInput> delivered;
    // The shell's key and mouse hooks.
    GolfGame game;
};

TEST_F(ReplayTest, AWonRoundIsKeptAsItsInputsAndChecksWithoutAWindow) {
    framesUntilRest();
    for (const StrokeInput& stroke : goldenWinningStrokes()) {
        playLive(stroke);
    }
    const std::vector<RecordedInput>& expected = delivered;
    ASSERT_EQ(platform.boxes.size(), 1u) << "the round was not won";

    // Written as the last round and, the first won, as the best.
    const ReplayReading last = readReplayFile(lastReplayFile());
    ASSERT_EQ(last.error, "");
    EXPECT_EQ(fileText(bestReplayFile()), fileText(lastReplayFile()));
    EXPECT_EQ(last.replay.inputs, expected);
    EXPECT_EQ(last.replay.strokes, 5);
    EXPECT_EQ(last.replay.rulesVersion, rulesVersion);
    // The fixture that the command line and the fuzzer use is this round.
    EXPECT_EQ(parseReplay(fileText(goldenFile)).replay.inputs, expected)
        << goldenFile << " is not the winning round any more: write it again from "
        << lastReplayFile();
    // The new round records afresh.
    EXPECT_TRUE(recordedInputs().empty());

    // Checked on a course of its own, as --verify does.
    const ReplayCheck check = checkReplay(last.replay, *scene);
    EXPECT_EQ(check.message, "holed in 5 strokes (par 5)");
    EXPECT_EQ(check.status, 0);
}

// A long round of pointer moves still fits its file: only the moves that a
// press has armed are kept, and the round replays as it was played.
TEST_F(ReplayTest, PointerMovesThatDoNothingAreNotKept) {
    framesUntilRest();
    const std::vector<StrokeInput> strokes = goldenWinningStrokes();
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (i + 1 == strokes.size()) {
            // More moves than a replay file could hold, the pointer wandering
            // over the window with no button held.
            for (int move = 0; move < 60000; ++move) {
                game.mouse(Message::MouseMove, move % 400, (move / 400) % 400);
            }
        }
        playLive(strokes[i]);
    }
    ASSERT_EQ(platform.boxes.size(), 1u) << "the round was not won";
    ASSERT_EQ(platform.boxes[0].first.find("not saved"), std::string::npos)
        << platform.boxes[0].first;
    const ReplayReading last = readReplayFile(lastReplayFile());
    ASSERT_EQ(last.error, "");
    EXPECT_EQ(last.replay.inputs, parseReplay(fileText(goldenFile)).replay.inputs);
    EXPECT_EQ(checkReplay(last.replay, *scene).message, "holed in 5 strokes (par 5)");
}

TEST_F(ReplayTest, TheSwingKeysAndARestartAreRecordedAsTheHandlersGotThem) {
    framesUntilRest();
    // A stroke into the water, then R: the round starts again from the tee,
    // and so does its recording.
    playLive(keyStrokeInputs(goldenWinningStrokes().front()));
    ASSERT_EQ(strokesThisRound(), 1);
    delivered.clear();
    playLive({{Message::KeyDown, VirtualKey::r}, {Message::KeyUp, VirtualKey::r}});
    EXPECT_TRUE(recordedInputs().empty());
    delivered.clear();
    for (const StrokeInput& stroke : goldenWinningStrokes()) {
        playLive(keyStrokeInputs(stroke));
    }
    ASSERT_EQ(platform.boxes.size(), 1u) << "the round was not won";

    const ReplayReading last = readReplayFile(lastReplayFile());
    ASSERT_EQ(last.error, "");
    EXPECT_EQ(last.replay.inputs, delivered);
    const ReplayCheck check = checkReplay(last.replay, *scene);
    EXPECT_EQ(check.message, "holed in 5 strokes (par 5)");
}

TEST_F(ReplayTest, ARoundThatDoesNotHoleAsItClaimsIsCaught) {
    const Replay golden = parseReplay(fileText(goldenFile)).replay;
    ASSERT_EQ(golden.strokes, 5);
    auto changed = [&golden](auto change) {
        Replay replay = golden;
        change(replay);
        return replay;
    };
    struct Case {
        const char* name;
        Replay replay;
        const char* says;
    };
    const Case cases[] = {
        {"fewer strokes claimed", changed([](Replay& r) { r.strokes = 4; }),
         "does not hole: the inputs hole the ball in 5 strokes, not the 4 claimed"},
        {"the last stroke left out",
         changed([](Replay& r) { r.inputs.resize(r.inputs.size() - 2); }),
         "does not hole: after all 176 inputs and 4 strokes the ball rests at"},
        {"one turn more at the first stroke", changed([](Replay& r) {
             r.inputs.insert(r.inputs.begin(), {{Message::KeyDown, VirtualKey::left},
                                                {Message::KeyUp, VirtualKey::left}});
         }),
         "does not hole: after all"},
        {"only the first stroke, into the water",
         changed([](Replay& r) { r.inputs = strokeInputs(goldenWinningStrokes().front()); }),
         "does not hole: after all 37 inputs and 1 stroke the ball went into the water and was "
         "sent back to the tee"},
        {"inputs after the hole", changed([](Replay& r) {
             r.inputs.push_back({Message::KeyDown, VirtualKey::left});
         }),
         "does not hole: the ball is holed in 5 strokes at input 178 of 179"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayCheck check = checkReplay(c.replay, *scene);
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.message.rfind(c.says, 0), 0u) << check.message;
    }
}

// The bad files of the table below are also the replay fuzzer's seeds.
TEST(ReplayFileTest, RefusesABadFileWithItsLineAndReason) {
    const std::string header =
        "quindle-golf-replay 1 game 1.0.0 rules " + std::to_string(rulesVersion) + "\n";
    std::string tooMany = header;
    for (std::size_t i = 0; i <= mostReplayInputs; ++i) {
        tooMany += "key-up 1\n";
    }
    std::string tooLong = header;
    while (tooLong.size() <= largestReplayFile) {
        tooLong += "mouse-move -32768 -32768\n";
    }
    const auto lineOfByte = [](const std::string& text, std::size_t byte) {
        return std::to_string(
            std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n') + 1);
    };
    auto seed = [](const char* name) {
        return fileText(QUINDLE_TEST_REPLAY_SEEDS "/" + std::string(name));
    };
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"empty", seed("empty.replay"), "an empty file, not a replay"},
        {"another kind of file", seed("another-kind.replay"), "line 1: not a Quindle Golf replay"},
        {"another format", seed("another-format.replay"),
         "line 1: replay format 3; this game reads formats 1 and 2"},
        {"a bad hole", seed("bad-hole.replay"),
         "line 1: the hole '9761FAB358B92CB5' is not 16 hexadecimal digits"},
        {"other rules", seed("other-rules.replay"),
         "line 1: recorded under rules version 2, but this game plays rules version " +
             std::to_string(rulesVersion)},
        {"a bad version", seed("bad-version.replay"),
         "line 1: the game version '1/0' is not a version"},
        {"a line cut short", seed("cut-short.replay"), "line 6: cut short: the line has no end"},
        {"no result", seed("no-result.replay"), "line 6: the file ends without its result line"},
        {"a bad number", seed("bad-number.replay"),
         "line 3: '2x0' is not a position from -32768 to 32767"},
        {"a position off the range", seed("position-off-range.replay"),
         "line 2: '40000' is not a position from -32768 to 32767"},
        {"a key off the range", seed("key-off-range.replay"),
         "line 2: '256' is not a key code from 0 to 255"},
        {"a plus sign", seed("plus-sign.replay"), "line 2: '+37' is not a key code from 0 to 255"},
        {"an unknown input", seed("unknown-input.replay"), "line 2: unknown input 'jump'"},
        {"a field missing", seed("field-missing.replay"),
         "line 2: mouse-move takes two numbers, x and y"},
        {"two spaces", seed("two-spaces.replay"),
         "line 2: not fields of printable text between single spaces"},
        {"a carriage return", seed("carriage-return.replay"),
         "line 2: not fields of printable text between single spaces"},
        {"an empty line", seed("empty-line.replay"), "line 2: an empty line"},
        {"no strokes", seed("no-strokes.replay"),
         "line 2: '0' is not a number of strokes from 1 to 100000"},
        {"a line after the result", seed("line-after-result.replay"),
         "line 3: a line after the result"},
        {"too many inputs", tooMany, "line 100002: more than 100000 inputs"},
        {"too long", tooLong,
         "line " + lineOfByte(tooLong, largestReplayFile) +
             ": the file goes on past 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = parseReplay(c.text).error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ReplayFileTest, AReplayReadsBackAsItWasWritten) {
    const Replay replay{"1.2.3~rc1",
                        rulesVersion,
                        {{Message::KeyDown, 0},
                         {Message::KeyUp, 255},
                         {Message::LeftButtonDown, 0, -32768, 32767},
                         {Message::MouseMove, 0, -5, 0},
                         {Message::LeftButtonUp, 0, 1, 2},
                         {Message::RightButtonDown, 0, 3, 4},
                         {Message::RightButtonUp, 0, 5, 6}},
                        3,
                        "0123456789abcdef"};
    const ReplayReading reading = parseReplay(formatReplay(replay));
    ASSERT_EQ(reading.error, "");
    EXPECT_EQ(reading.replay.gameVersion, replay.gameVersion);
    EXPECT_EQ(reading.replay.hole, replay.hole);
    EXPECT_EQ(reading.replay.inputs, replay.inputs);
    EXPECT_EQ(reading.replay.strokes, 3);
}

TEST(ReplayFileTest, OnlyARegularFileIsRead) {
    EXPECT_EQ(readReplayFile("/").error, "/: not a regular file");
    EXPECT_EQ(readReplayFile("/nonexistent.replay").error,
              "/nonexistent.replay: No such file or directory");
}

TEST_F(ReplayTest, WatchingPlaysTheRoundAgainAndGivesTheRoundBack) {
    framesUntilRest();
    // V before any round is won: nothing to watch. Its key-down and release
    // reach the handlers and the recording, and do nothing in the replay.
    game.key(Message::KeyDown, VirtualKey::v);
    game.key(Message::KeyUp, VirtualKey::v);
    runFrame(*scene);
    EXPECT_FALSE(watchingReplay());
    std::vector<Vector3> played = {ballElement().position()};
    for (const StrokeInput& stroke : goldenWinningStrokes()) {
        played.push_back(playLive(stroke));
    }
    ASSERT_EQ(platform.boxes.size(), 1u) << "the round was not won";
    const ReplayReading kept = readReplayFile(bestReplayFile());
    ASSERT_EQ(kept.error, "");

    // The next round in the middle: turned once and the club raised a step.
    framesUntilRest();
    game.key(Message::KeyDown, VirtualKey::left);
    game.key(Message::KeyUp, VirtualKey::left);
    game.mouse(Message::LeftButtonDown, 200, 200);
    game.mouse(Message::MouseMove, 200, 100);
    runFrame(*scene);
    const Vector3 ballBefore = ballElement().position();
    const Vector3 eyeBefore = camera.eye();
    const double aimBefore = club.aimAngle();
    const double swingBefore = club.swingAngle();
    const std::vector<RecordedInput> inputsBefore = recordedInputs();

    auto expectGivenBack = [&] {
        EXPECT_FALSE(watchingReplay());
        expectExactly(ballElement().position(), ballBefore);
        expectExactly(camera.eye(), eyeBefore);
        EXPECT_EQ(club.aimAngle(), aimBefore);
        EXPECT_EQ(club.swingAngle(), swingBefore);
        EXPECT_EQ(strokesThisRound(), 0);
        EXPECT_EQ(platform.boxes.size(), 1u) << "a replay's win shows no box";
    };

    // V, to the end: the same rest points as the round played, to the last bit.
    game.key(Message::KeyDown, VirtualKey::v);
    game.key(Message::KeyUp, VirtualKey::v);
    EXPECT_TRUE(watchingReplay());
    const std::vector<Vector3> watched = watchToTheEnd();
    ASSERT_EQ(watched.size(), played.size());
    for (std::size_t rest = 0; rest < played.size(); ++rest) {
        SCOPED_TRACE("rest " + std::to_string(rest));
        expectExactly(watched[rest], played[rest]);
    }
    expectGivenBack();
    // The round's recording holds V, which reached the handlers, and nothing
    // of the replay.
    std::vector<RecordedInput> withV = inputsBefore;
    withV.push_back({Message::KeyDown, VirtualKey::v});
    withV.push_back({Message::KeyUp, VirtualKey::v});
    EXPECT_EQ(recordedInputs(), withV);

    // Stopped by a key in the middle of a flight, and by a click, with a key
    // still down.
    game.key(Message::KeyDown, VirtualKey::up);
    const std::vector<RecordedInput> afterV = recordedInputs();
    for (const Message stop : {Message::KeyDown, Message::RightButtonDown}) {
        watchReplay(kept.replay);
        for (int frame = 0; frame < 20; ++frame) {
            runFrame(*scene);
        }
        ASSERT_TRUE(ballMoving);
        if (stop == Message::KeyDown) {
            game.key(stop, VirtualKey::h);
        } else {
            game.mouse(stop, 10, 10);
        }
        expectGivenBack();
        EXPECT_EQ(recordedInputs(), afterV);
    }

    // The key still down is down yet: its release zooms.
    game.key(Message::KeyUp, VirtualKey::up);
    EXPECT_NE(camera.eye(), eyeBefore);
}

// A watched replay plays its own round: its R, H and P leave the player's
// recording, help and preview as they were, and the player's round, won
// afterwards, is kept as a replay that checks.
TEST_F(ReplayTest, AWatchedReplayLeavesThePlayersRoundAsItWas) {
    framesUntilRest();
    game.key(Message::KeyDown, VirtualKey::h);
    game.key(Message::KeyUp, VirtualKey::h);
    runFrame(*scene);
    const std::vector<RecordedInput> inputsBefore = recordedInputs();
    ASSERT_TRUE(helpShown());
    ASSERT_TRUE(strokePreviewShown());

    Replay restarting{"test", rulesVersion, {}, 1, ""};
    for (const std::uint64_t key : {VirtualKey::r, VirtualKey::h, VirtualKey::p}) {
        restarting.inputs.push_back({Message::KeyDown, key});
        restarting.inputs.push_back({Message::KeyUp, key});
    }
    watchReplay(restarting);
    watchToTheEnd();
    EXPECT_EQ(recordedInputs(), inputsBefore);
    EXPECT_TRUE(helpShown());
    EXPECT_TRUE(strokePreviewShown());

    // The help's H is recorded, and changes nothing of the strokes.
    delivered = inputsBefore;
    for (const StrokeInput& stroke : goldenWinningStrokes()) {
        playLive(stroke);
    }
    ASSERT_EQ(platform.boxes.size(), 1u) << "the round was not won";
    const ReplayReading last = readReplayFile(lastReplayFile());
    ASSERT_EQ(last.error, "");
    EXPECT_EQ(last.replay.inputs, delivered);
    EXPECT_EQ(checkReplay(last.replay, *scene).status, 0);
}

// A best round's file that cannot be read is named on the terminal, its
// name's control characters written out, not sent.
TEST_F(ReplayTest, TheBestRoundThatCannotBeWatchedIsNamedSafely) {
    const std::string folder = stateHome.path() + "/\x1b[31mred";
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "/quindle-golf").c_str(), 0700), 0);
    std::ofstream(bestReplayFile()) << "not a replay\n";
    framesUntilRest();

    testing::internal::CaptureStderr();
    game.key(Message::KeyDown, VirtualKey::v);
    game.key(Message::KeyUp, VirtualKey::v);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot watch the best round: " + stateHome.path() + "/\\x1b[31mred/"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
}

}  // namespace
