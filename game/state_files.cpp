/*
 * Finds the game's state folder and reads, replaces and tidies the files in it. Nothing is kept in
 * memory between calls: paths come from the environment or the user database, and failures travel
 * back as text built from errno, empty meaning success. Replacing and tidying work as a pair,
 * since the lock held on a temporary file while it is written tells a later tidying which ones are
 * still in use.
 */
#include "game/state_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What replaceStateFile adds to the file's name for its temporary file.
constexpr const char* temporarySuffix = ".XXXXXX";

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// HOME wins when it is absolute; otherwise the user database is asked. The entry's strings lie in
// the buffer, so the folder is copied into the returned string before the buffer goes.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (isAbsolute(home)) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && isAbsolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return "";
}

// Reads errno, so it has to run before any other system call can change it.
std::string failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Makes every missing folder of the path, private to the user as state
// folders are.
std::string makeFolders(const std::string& folder) {
    // Starts past the leading slash and makes one level at a time: "/a/b" gives "/a", then, with
    // no slash left, "/a/b" whole.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return failure("cannot make", part);
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // mkdir also says EEXIST for a plain file of that name, so the last level is checked to be a
    // folder. errno is set by hand there, as stat succeeded and left no reason.
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) {
        return failure("cannot make", folder);
    }
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return failure("cannot make", folder);
    }
    return "";
}

// write may take only part of the text, so the loop goes on from what was taken. An interrupted
// call is repeated; a call that takes nothing counts as a failure, which keeps the loop from
// spinning.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return failure("cannot open", folder);
    }
    const bool synced = fsync(fd) == 0;
    // The reason is put together before close, which could change errno.
    const std::string why = synced ? "" : failure("cannot sync", folder);
    close(fd);
    return why;
}

}  // namespace

std::string stateFile(const std::string& name) {
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    std::string folder;
    if (isAbsolute(stateHome)) {
        folder = stateHome;
    } else {
        const std::string home = homeFolder();
        if (home.empty()) {
            return "";
        }
        folder = home + "/.local/state";
    }
    return folder + "/quindle-golf/" + name;
}

std::string readStateFile(const std::string& file, std::size_t limit) {
    std::string why;
    return readRegularFile(file, limit, why).value_or("");
}

std::string failureReason(const std::string& why) {
    // The path comes before the reason and may hold anything; the system's
    // reasons hold no ": ".
    const std::size_t colon = why.rfind(": ");
    // Skips the colon and the space: "cannot sync /a: b: Input/output error" gives "Input/output
    // error". A text without ": ", such as the one for no home folder, comes back whole.
    return colon == std::string::npos ? why : why.substr(colon + 2);
}

std::string replaceStateFile(const std::string& file, const std::string& text) {
    if (file.empty()) {
        return "no home folder is known";
    }
    const std::size_t slash = file.rfind('/');
    const std::string folder = file.substr(0, slash);
    std::string why = makeFolders(folder);
    if (!why.empty()) {
        return why;
    }

    // mkostemp writes the name it chose over the X's in place, so from then on this string names
    // the real file. Being in the same folder keeps the rename within one file system.
    std::string temporary = file + temporarySuffix;
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failure("cannot write in", folder);
    }
    // Locked until it has its name, so that another game's start leaves it
    // alone (see removeLeftTemporaries); the lock goes with the process.
    flock(fd, LOCK_EX);
    const bool written = writeAll(fd, text);
    if (!written) {
        why = failure("cannot write", temporary);
    } else if (fsync(fd) != 0) {
        why = failure("cannot sync", temporary);
    }
    // Renamed only once its data is synced; otherwise a crash could leave the new name on a file
    // without its text.
    if (why.empty() && rename(temporary.c_str(), file.c_str()) != 0) {
        why = failure("cannot replace", file);
    }
    if (!why.empty()) {
        unlink(temporary.c_str());
    }
    // Closing gives up the lock, so it waits until the file has been renamed or removed. An
    // earlier failure keeps its own reason.
    if (close(fd) != 0 && why.empty()) {
        why = failure("cannot write", file);
    }
    return why.empty() ? syncFolder(folder) : why;
}

void removeLeftTemporaries(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (file.empty() || slash == std::string::npos) {
        return;
    }
    const std::string folder = file.substr(0, slash);
    const std::string start = file.substr(slash + 1) + ".";
    DIR* const entries = opendir(folder.c_str());
    if (entries == nullptr) {
        return;
    }
    // mkostemp's six letters and digits.
    const auto madeByReplace = [&start](const std::string& name) {
        // Less one for the dot, which start already ends with: for "save", a match is "save." and
        // six more characters, eleven in all.
        const std::size_t letters = std::strlen(temporarySuffix) - 1;
        return name.size() == start.size() + letters && name.compare(0, start.size(), start) == 0 &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(start.size()), name.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    };
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (!madeByReplace(name)) {
            continue;
        }
        const std::string path = folder + "/" + name;
        // A symbolic link fails to open instead of being followed, and a named pipe cannot make
        // the open wait.
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat status {};
        // A file still locked is being written by a game that runs.
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0) {
            unlink(path.c_str());
        }
        close(fd);
    }
    closedir(entries);
}
