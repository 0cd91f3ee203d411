#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/bitmap_file.h"  // ScratchDirectory

namespace {

TEST(DataFileTest, ProgramDirectoryIsTheTestProgramsFolder) {
    EXPECT_TRUE(std::filesystem::equivalent(programDirectory(), QUINDLE_TEST_PROGRAM_DIRECTORY));
}

// What a search found, as a user who is not root sees it: the path and the
// error that opening it gives (0 when it opens).
struct Found {
    std::string path;
    int openError = 0;
};

// Searches in a child process that runs as nobody where this test runs as
// root, who may enter any folder, in the working directory given.
Found foundAsPlayer(const std::string& name, const std::string& programFolder,
                    const std::string& workingDirectory) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const bool player = geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
        std::string answer = "cannot run as a player";
        if (player && chdir(workingDirectory.c_str()) == 0) {
            answer = findDataFile(name, programFolder);
            const int descriptor = open(answer.c_str(), O_RDONLY);
            answer = std::to_string(descriptor < 0 ? errno : 0) + " " + answer;
        }
        const bool written = write(channel[1], answer.data(), answer.size()) ==
                             static_cast<ssize_t>(answer.size());
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const std::size_t space = answer.find(' ');
    if (space == std::string::npos) {
        ADD_FAILURE() << "the search as a player says: " << answer;
        return {};
    }
    return {answer.substr(space + 1), std::stoi(answer.substr(0, space))};
}

// A prefix laid out as the package's, with the program in
// usr/libexec/quindle-golf/, its data in the installed folder or not, and a working directory, work/, that holds the same names,
// as an unpacked download would. Each case puts sounds/strike.wav in some of
// the places, makes one folder one that no player may enter, and expects the
// path found (relative to the prefix) and the error its reader then meets.
TEST(DataFileTest, AnInstalledProgramReadsItsDataFolderOnlyAndAFolderItMayNotEnterIsNotMissing) {
    struct Case {
        const char* name;
        bool installed;  // the installed data folder is there
        bool inData, inWorkingDirectory, besideProgram;
        std::string locked;  // the folder no player may enter, or empty
        std::string found;
        int openError;
    };
    const std::string program = "usr/libexec/quindle-golf";
    const std::string data = std::filesystem::path(installedDataFolder(program)).lexically_normal();
    const std::string installedSound = data + "/sounds/strike.wav";
    const Case cases[] = {
        {"installed, everywhere", true, true, true, true, "", installedSound, 0},
        {"installed, missing there but in the working directory", true, false, true, true, "",
         installedSound, ENOENT},
        {"installed, the folder of its data folder not to be entered", true, true, true, true,
         std::filesystem::path(data).parent_path(), installedSound, EACCES},
        {"installed, its sounds folder not to be entered", true, true, true, true,
         data + "/sounds", installedSound, EACCES},
        {"a build, everywhere", false, false, true, true, "", "work/sounds/strike.wav", 0},
        {"a build, beside the program only", false, false, false, true, "",
         program + "/sounds/strike.wav", 0},
        {"a build, the working directory's sounds not to be entered", false, false, true, true,
         "work/sounds", "work/sounds/strike.wav", EACCES},
        {"a build, nowhere", false, false, false, false, "", "work/sounds/strike.wav", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory prefix;
        const std::filesystem::path root(prefix.path());
        std::filesystem::permissions(root, std::filesystem::perms(0755));
        std::filesystem::create_directories(root / "work");
        std::filesystem::create_directories(root / program);
        if (c.installed) {
            std::filesystem::create_directories(root / data);
        }
        const auto put = [&](bool wanted, const std::filesystem::path& folder) {
            if (wanted) {
                std::filesystem::create_directories(folder / "sounds");
                std::ofstream(folder / "sounds" / "strike.wav") << "RIFF";
            }
        };
        put(c.inData, root / data);
        put(c.inWorkingDirectory, root / "work");
        put(c.besideProgram, root / program);
        if (!c.locked.empty()) {
            std::filesystem::permissions(root / c.locked, std::filesystem::perms::none);
        }

        const Found found =
            foundAsPlayer("sounds/strike.wav", (root / program).string(), (root / "work").string());
        // A bare name is in the working directory.
        const std::filesystem::path path = std::filesystem::path(found.path).is_relative()
                                               ? root / "work" / found.path
                                               : std::filesystem::path(found.path);
        EXPECT_EQ(path.lexically_normal(), (root / c.found).lexically_normal());
        EXPECT_EQ(found.openError, c.openError) << std::strerror(found.openError);
        if (!c.locked.empty()) {
            std::filesystem::permissions(root / c.locked, std::filesystem::perms(0755));
        }
    }
}

// Without a program folder the working directory is the only place.
TEST(DataFileTest, WithoutAProgramFolderLooksInTheWorkingDirectoryOnly) {
    EXPECT_EQ(dataFileCandidates("club.bmp", ""), std::vector<std::string>{"club.bmp"});
}

}  // namespace
