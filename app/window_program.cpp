/*
 * Finds the game's window program from the folder of the running command and puts it in this
 * process's place. The path is worked out first and then handed to execv, so control goes on here
 * only after a failure.
 */
#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/data_file.h"
#include "platform/error_message.h"
#include "platform/shown_text.h"

std::string windowProgramPath(const std::string& commandFolder) {
    const std::filesystem::path folder(commandFolder);
    // Worked out by the build from the install layout.
    const std::filesystem::path installed = folder / QUINDLE_WINDOW_FROM_PROGRAM;
    // With an error code given, exists does not throw; a failed lookup counts as not there.
    std::error_code error;
    if (std::filesystem::exists(installed, error)) {
        return installed.string();
    }
    // Not checked here: if it is missing too, execv fails and the caller reports it.
    return (folder / std::filesystem::path(QUINDLE_WINDOW_FROM_PROGRAM).filename()).string();
}

int startWindowProgram(char** argv, std::ostream& err) {
    const std::string folder = programDirectory();
    if (folder.empty()) {
        // A bare name would be looked for in the working directory.
        reportError(err, "cannot find the folder this program is in");
        return 1;
    }
    const std::string program = windowProgramPath(folder);
    execv(program.c_str(), argv);
    // Kept at once, since building and writing the message may change errno.
    const int why = errno;
    reportError(err, "cannot start the game's window program " + shownText(program) + ": " +
                         std::strerror(why));
    return 1;
}
