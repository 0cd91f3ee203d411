#include "game/state_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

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

std::string failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Makes every missing folder of the path, private to the user as state
// folders are.
std::string makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return failure("cannot make", part);
        }
        if (slash == std::string::npos) {
            break;
        }
    }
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

    std::string temporary = file + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failure("cannot write in", folder);
    }
    const bool written = writeAll(fd, text);
    if (!written) {
        why = failure("cannot write", temporary);
    } else if (fsync(fd) != 0) {
        why = failure("cannot sync", temporary);
    }
    if (close(fd) != 0 && why.empty()) {
        why = failure("cannot write", temporary);
    }
    if (why.empty() && rename(temporary.c_str(), file.c_str()) != 0) {
        why = failure("cannot replace", file);
    }
    if (!why.empty()) {
        unlink(temporary.c_str());
        return why;
    }
    return syncFolder(folder);
}
