#include "game/best_round.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/round.h"
#include "game/scorecard.h"
#include "game/state_files.h"
#include "tests/support/bitmap_file.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Sets an environment variable, or unsets it for null, while it lives.
class Environment {
public:
    Environment(const char* variable, const char* value) : name(variable) {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        previous = hadValue ? old : "";
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment() { hadValue ? setenv(name, previous.c_str(), 1) : unsetenv(name); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name;
    bool hadValue;
    std::string previous;
};

TEST(BestRoundTest, TheFileIsInTheUsersStateFolder) {
    ScratchDirectory home;
    const Environment homeVariable("HOME", home.path().c_str());
    const std::string homeRule = home.path() + "/.local/state/quindle-golf/best";
    struct Case {
        const char* name;
        const char* stateHome;
        std::string file;
    };
    const Case cases[] = {
        {"XDG_STATE_HOME set", "/var/tmp/state", "/var/tmp/state/quindle-golf/best"},
        {"XDG_STATE_HOME unset", nullptr, homeRule},
        {"XDG_STATE_HOME empty", "", homeRule},
        {"XDG_STATE_HOME not absolute", "state", homeRule},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Environment stateHome("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(bestRoundFile(), c.file);
    }
}

// Files can grow by no more than a byte while it lives, as on a full disk;
// the write that goes past it fails instead of ending the process.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, SIG_IGN);
        rlimit full = previous;
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, SIG_DFL);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous{};
};

// A won round of four strokes, and one more after it, with the best file
// found in a given state before the run: what the run reads, what the file
// holds afterwards, what the scorecard and the win box say and what is said
// on standard error. The scorecard shows the best that the file keeps.
TEST(BestRoundTest, AWinKeepsTheBestRoundWhateverTheFileHeld) {
    struct Case {
        const char* name;
        // Prepares the state folder, given the path of the best file.
        std::function<void(const std::string& best)> before;
        int read;             // the best round the run starts with
        const char* after;    // the best file's text after the win; null for no file
        const char* winText;  // the win box's second line
        bool reported;        // one line on standard error
        std::vector<std::string> folder;  // what the game's folder holds after the win
    };
    auto file = [](const char* text) {
        return [text](const std::string& best) {
            fs::create_directories(fs::path(best).parent_path());
            writeFile(best, text);
        };
    };
    // The best round's file, and the won round kept as the last and the best.
    const std::vector<std::string> justTheFile = {"best", "best-round.replay", "last-round.replay"};
    const Case cases[] = {
        {"no file", [](const std::string&) {}, 0, "4\n", "4 strokes (par 5). Best: 4.", false,
         justTheFile},
        {"an empty file", file(""), 0, "4\n", "4 strokes (par 5). Best: 4.", false, justTheFile},
        {"a damaged file", file("1x\n"), 0, "4\n", "4 strokes (par 5). Best: 4.", false,
         justTheFile},
        {"zero", file("0\n"), 0, "4\n", "4 strokes (par 5). Best: 4.", false, justTheFile},
        {"a negative number", file("-3\n"), 0, "4\n", "4 strokes (par 5). Best: 4.", false,
         justTheFile},
        {"two numbers", file("3\n3\n"), 0, "4\n", "4 strokes (par 5). Best: 4.", false,
         justTheFile},
        {"too large", file("10000\n"), 0, "4\n", "4 strokes (par 5). Best: 4.", false, justTheFile},
        {"the largest", file("9999\n"), 9999, "4\n", "4 strokes (par 5). Best: 4.", false,
         justTheFile},
        {"no newline", file("7"), 7, "4\n", "4 strokes (par 5). Best: 4.", false, justTheFile},
        {"a better round",
         file("3\n"),
         3,
         "3\n",
         "4 strokes (par 5). Best: 3.",
         false,
         {"best", "last-round.replay"}},
        {"a leftover temporary file",
         [](const std::string& best) {
             fs::create_directories(fs::path(best).parent_path());
             writeFile(best, "6\n");
             writeFile(best + ".Xy12Ab", "6");
         },
         6,
         "4\n",
         "4 strokes (par 5). Best: 4.",
         false,
         {"best", "best-round.replay", "best.Xy12Ab", "last-round.replay"}},
        {"a named pipe",
         [](const std::string& best) {
             fs::create_directories(fs::path(best).parent_path());
             ASSERT_EQ(mkfifo(best.c_str(), 0600), 0);
         },
         0, "4\n", "4 strokes (par 5). Best: 4.", false, justTheFile},
        {"a folder in the file's place",
         [](const std::string& best) { fs::create_directories(best); },
         0,
         nullptr,
         "4 strokes (par 5). Best: 4 (not saved: Is a directory)",
         true,
         {"best", "last-round.replay"}},
        {"a file in the folder's place",
         [](const std::string& best) {
             fs::create_directories(fs::path(best).parent_path().parent_path());
             writeFile(fs::path(best).parent_path().string(), "");
         },
         0,
         nullptr,
         "4 strokes (par 5). Best: 4 (not saved: Not a directory)\n"
         "(replay not saved: Not a directory)",
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory stateHome;
        const Environment variable("XDG_STATE_HOME", stateHome.path().c_str());
        const std::string best = stateHome.file("quindle-golf/best");
        c.before(best);

        startFirstRound();
        EXPECT_EQ(bestRound(), c.read);
        testing::internal::CaptureStderr();
        for (int round = 0; round < 2; ++round) {
            for (int stroke = 0; stroke < 4; ++stroke) {
                countStroke();
            }
            EXPECT_EQ(finishRound().box, std::string("You win!\n") + c.winText);
            clearStrokes();
        }
        const std::string said = testing::internal::GetCapturedStderr();
        const int kept = c.reported ? c.read : std::min(c.read == 0 ? 4 : c.read, 4);
        EXPECT_EQ(bestRound(), kept);
        EXPECT_EQ(scorecardLines().back(),
                  kept == 0 ? "Best \u2013" : "Best " + std::to_string(kept));
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.reported ? 1 : 0) << said;
        if (c.reported) {
            EXPECT_EQ(said.rfind("quindle-golf: cannot keep the best round: ", 0), 0u) << said;
        }
        if (c.after != nullptr) {
            EXPECT_EQ(fileText(best), c.after);
            EXPECT_EQ(readBestRound(best), kept);
        }
        EXPECT_EQ(names(stateHome.file("quindle-golf")), c.folder) << "a temporary file is left";
    }
}

// A best of 7 on file and a win in 5 on a full disk: the box tells why the 5
// is not kept, and the scorecard, like the next run, shows the 7. (Standard
// error is not captured here: the capture is a file, which the full disk
// would hold back too.)
TEST(BestRoundTest, ANewBestThatCannotBeKeptIsToldInTheBoxAndNotOnTheScorecard) {
    ScratchDirectory stateHome;
    const Environment variable("XDG_STATE_HOME", stateHome.path().c_str());
    const std::string best = stateHome.file("quindle-golf/best");
    fs::create_directories(fs::path(best).parent_path());
    writeFile(best, "7\n");
    startFirstRound();
    for (int stroke = 0; stroke < 5; ++stroke) {
        countStroke();
    }
    {
        const FullDisk full;
        const RoundResult result = finishRound();
        EXPECT_EQ(result.box,
                  "You win!\n5 strokes (par 5). Best: 5 (not saved: File too large)\n"
                  "(replay not saved: File too large)");
        EXPECT_EQ(result.banner, "In the cup! 5 strokes (par 5) \u2013 best 5, not saved");
    }
    clearStrokes();
    EXPECT_EQ(scorecardLines().back(), "Best 7");
    EXPECT_EQ(fileText(best), "7\n");
    EXPECT_EQ(names(fs::path(best).parent_path().string()), std::vector<std::string>{"best"});

    // Once the disk has room again, the next win keeps its round.
    for (int stroke = 0; stroke < 6; ++stroke) {
        countStroke();
    }
    EXPECT_EQ(finishRound().box, "You win!\n6 strokes (par 5). Best: 6.");
    EXPECT_EQ(scorecardLines().back(), "Best 6");
    EXPECT_EQ(fileText(best), "6\n");
}

// The best is kept but the round's replay is not: the box and the banner say
// so, as they say it of the best.
TEST(BestRoundTest, AWinWhoseReplayCannotBeKeptSaysSo) {
    ScratchDirectory stateHome;
    const Environment variable("XDG_STATE_HOME", stateHome.path().c_str());
    fs::create_directories(stateHome.file("quindle-golf/last-round.replay"));
    startFirstRound();
    for (int stroke = 0; stroke < 5; ++stroke) {
        countStroke();
    }
    testing::internal::CaptureStderr();
    const RoundResult result = finishRound();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.box, "You win!\n5 strokes (par 5). Best: 5.\n(replay not saved: Is a directory)");
    EXPECT_EQ(result.banner, "In the cup! 5 strokes (par 5) \u2013 a new best, no replay");
    EXPECT_EQ(said.rfind("quindle-golf: cannot keep the round's replay: ", 0), 0u) << said;
    EXPECT_EQ(fileText(stateHome.file("quindle-golf/best")), "5\n");
}

TEST(BestRoundTest, MakesTheStateFoldersPrivate) {
    ScratchDirectory scratch;
    const std::string stateHome = scratch.file("new/state");
    const Environment variable("XDG_STATE_HOME", stateHome.c_str());
    EXPECT_EQ(writeBestRound(bestRoundFile(), 12), "");
    EXPECT_EQ(fileText(stateHome + "/quindle-golf/best"), "12\n");
    for (const std::string& folder : {stateHome, stateHome + "/quindle-golf"}) {
        struct stat status {};
        ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }
}

// A game killed while it wrote left its temporary file; the next start
// removes it, and nothing else: another name, a folder, a link, or the file
// of a game that is writing it now (locked).
TEST(BestRoundTest, TheTemporaryFilesOfAKilledGameGoAtTheNextStart) {
    ScratchDirectory stateHome;
    const std::string folder = stateHome.file("quindle-golf");
    fs::create_directories(folder);
    const std::string best = folder + "/best";
    writeFile(best, "8\n");
    for (const char* name : {"best.Ab12Cd", "best.k9ZZq0", "best.Ab12C", "best.Ab12Cde",
                             "best.Ab-2Cd", "bests.Ab12Cd", "best-round.replay.Ab12Cd"}) {
        writeFile(folder + "/" + name, "partial");
    }
    fs::create_directory(folder + "/best.Folder");
    fs::create_symlink(best, folder + "/best.Linked");
    writeFile(folder + "/best.Locked", "being written");
    const int writer = open((folder + "/best.Locked").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);

    removeLeftTemporaries(best);
    close(writer);

    EXPECT_EQ(names(folder),
              (std::vector<std::string>{"best", "best-round.replay.Ab12Cd", "best.Ab-2Cd",
                                        "best.Ab12C", "best.Ab12Cde", "best.Folder", "best.Linked",
                                        "best.Locked", "bests.Ab12Cd"}));
    EXPECT_EQ(fileText(best), "8\n");
}

TEST(BestRoundTest, AFolderThatCannotBeWrittenIsReported) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold back the superuser";
    }
    ScratchDirectory stateHome;
    const std::string folder = stateHome.file("quindle-golf");
    fs::create_directories(folder);
    writeFile(folder + "/best", "8\n");
    chmod(folder.c_str(), 0500);
    const std::string why = writeBestRound(folder + "/best", 4);
    chmod(folder.c_str(), 0700);
    EXPECT_NE(why.find("Permission denied"), std::string::npos) << why;
    EXPECT_EQ(fileText(folder + "/best"), "8\n");
    EXPECT_EQ(names(folder), std::vector<std::string>{"best"});
}

}  // namespace
