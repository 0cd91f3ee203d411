#include "platform/data_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/bitmap_file.h"

namespace {

TEST(DataFileTest, ProgramDirectoryIsTheTestProgramsFolder) {
    EXPECT_TRUE(std::filesystem::equivalent(programDirectory(), QUINDLE_TEST_PROGRAM_DIRECTORY));
}

// A prefix laid out as an install is, with the program in bin/ and the data
// in share/quindle-golf/, and a working directory elsewhere; each case puts
// club.bmp in some of the three places and expects the first in the search
// order, or the bare name (in the working directory) when there is none.
TEST(DataFileTest, FindsTheWorkingDirectorysFileFirstThenTheInstalledThenTheBuilds) {
    struct Case {
        const char* name;
        bool inWorkingDirectory, installed, besideProgram;
        const char* found;  // relative to the prefix, or the bare name
    };
    const Case cases[] = {
        {"everywhere", true, true, true, "club.bmp"},
        {"in the working directory only", true, false, false, "club.bmp"},
        {"installed and beside the program", false, true, true, "share/quindle-golf/club.bmp"},
        {"installed only", false, true, false, "share/quindle-golf/club.bmp"},
        {"beside the program only", false, false, true, "bin/club.bmp"},
        {"nowhere", false, false, false, "club.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory prefix;
        const std::filesystem::path root(prefix.path());
        const std::filesystem::path work = root / "somewhere else";
        const std::filesystem::path bin = root / "bin";
        const std::filesystem::path data = root / "share" / "quindle-golf";
        for (const std::filesystem::path& folder : {work, bin, data}) {
            std::filesystem::create_directories(folder);
        }
        const BitmapFile picture = BitmapFile::picture(4, 4);
        if (c.inWorkingDirectory) {
            picture.write((work / "club.bmp").string());
        }
        if (c.installed) {
            picture.write((data / "club.bmp").string());
        }
        if (c.besideProgram) {
            picture.write((bin / "club.bmp").string());
        }

        const WorkingDirectory inside(work.string());
        const std::filesystem::path found = findDataFile("club.bmp", bin.string());
        if (found.is_relative()) {
            EXPECT_EQ(found, c.found);
        } else {
            EXPECT_EQ(found.lexically_normal(), root / c.found);
        }
    }
}

// Without a program folder the working directory is the only place.
TEST(DataFileTest, WithoutAProgramFolderLooksInTheWorkingDirectoryOnly) {
    EXPECT_EQ(dataFileCandidates("club.bmp", ""), std::vector<std::string>{"club.bmp"});
}

}  // namespace
