/*
 * Checks that settings survive a trip through their file and that bad content falls back to
 * defaults instead of failing. Each test works in its own scratch folder, writes a file either
 * through writeSettings or by hand, and compares what readSettings returns with a whole Settings
 * value. An empty string from writeSettings means success; any other text is a failure.
 */
#include "game/settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/bitmap_file.h"

namespace {

Settings windowOf(int width, int height, bool fullscreen) {
    Settings settings;
    settings.windowWidth = width;
    settings.windowHeight = height;
    settings.fullscreen = fullscreen;
    return settings;
}

TEST(SettingsTest, WhatIsWrittenReadsBackInAFreshFolder) {
    ScratchDirectory scratch;
    // Neither parent folder exists yet, so the first write has to create both.
    const std::string file = scratch.file("state/quindle-golf/settings");
    Settings muted;
    muted.muted = true;
    // All three go to the same file, so the later passes also check that a write replaces what was
    // there.
    for (const Settings& settings : {windowOf(640, 480, true), windowOf(400, 400, false), muted}) {
        ASSERT_EQ(writeSettings(file, settings), "");
        EXPECT_EQ(readSettings(file), settings);
    }
}

TEST(SettingsTest, ABadOrAbsurdValueIsIgnoredFieldByField) {
    ScratchDirectory scratch;
    const std::string file = scratch.file("settings");
    struct Case {
        const char* name;
        std::string text;
        Settings expected;
    };
    // Width and height stand or fall together: with width 0 and height 600 both read as 0, yet
    // fullscreen=true from the same file is kept. An overlong file is dropped whole, valid first
    // lines included.
    const Case cases[] = {
        {"missing", "", Settings{}},
        {"all fields", "window-width=800\nwindow-height=600\nfullscreen=true\n",
         windowOf(800, 600, true)},
        {"no final newline, other order", "fullscreen=false\nwindow-height=300\nwindow-width=500",
         windowOf(500, 300, false)},
        {"unknown names and stray lines", "volume=3\n\n# note\nwindow-width=800\nnonsense\n"
                                          "window-height=600\n=5\n",
         windowOf(800, 600, false)},
        {"zero side", "window-width=0\nwindow-height=600\nfullscreen=true\n",
         windowOf(0, 0, true)},
        {"negative side", "window-width=-800\nwindow-height=600\n", Settings{}},
        {"side past the largest", "window-width=40000\nwindow-height=600\n", Settings{}},
        {"side below the smallest", "window-width=800\nwindow-height=199\n", Settings{}},
        {"huge number", "window-width=80000000000000000000\nwindow-height=600\n", Settings{}},
        {"not a number", "window-width=wide\nwindow-height=600\n", Settings{}},
        {"leading zero or spaces", "window-width=0800\nwindow-height= 600\n", Settings{}},
        {"one side only", "window-width=800\n", Settings{}},
        {"flag not true or false", "window-width=800\nwindow-height=600\nfullscreen=yes\n",
         windowOf(800, 600, false)},
        {"file too long", "window-width=800\nwindow-height=600\nfullscreen=true\n" +
                              std::string(5000, '#'),
         Settings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file; the case with empty text writes none, so it reads a
        // missing file.
        std::remove(file.c_str());
        if (!c.text.empty()) {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the read.
            std::ofstream(file, std::ios::binary) << c.text;
        }
        EXPECT_EQ(readSettings(file), c.expected);
    }
}

TEST(SettingsTest, AFolderInThePlaceOfTheFileReadsAsNoneAndCannotBeReplaced) {
    ScratchDirectory scratch;
    const std::string file = scratch.file("settings");
    std::filesystem::create_directory(file);
    EXPECT_EQ(readSettings(file), Settings{});
    EXPECT_NE(writeSettings(file, windowOf(800, 600, true)), "");
}

}  // namespace
