#include "platform/data_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// Whether the path names something, or something the user may not look at:
// only a path that is certainly not there (ENOENT, ENOTDIR) is missing.
bool presentOrHidden(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace

std::string programDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::string();
    }
    return program.parent_path().string();
}

std::string installedDataFolder(const std::string& programFolder) {
    // Worked out by the build from the install layout.
    return (std::filesystem::path(programFolder) / QUINDLE_DATA_FROM_PROGRAM).string();
}

std::vector<std::string> dataFileCandidates(const std::string& name,
                                            const std::string& programFolder) {
    if (programFolder.empty()) {
        return {name};
    }
    const std::string installed = installedDataFolder(programFolder);
    if (presentOrHidden(installed)) {
        return {(std::filesystem::path(installed) / name).string()};
    }
    return {name, (std::filesystem::path(programFolder) / name).string()};
}

std::string findDataFile(const std::string& name, const std::string& programFolder) {
    const std::vector<std::string> candidates = dataFileCandidates(name, programFolder);
    for (const std::string& candidate : candidates) {
        if (presentOrHidden(candidate)) {
            return candidate;
        }
    }
    return candidates.front();
}
