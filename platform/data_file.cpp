#include "platform/data_file.h"

#include <filesystem>
#include <system_error>

std::string programDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::string();
    }
    return program.parent_path().string();
}

std::vector<std::string> dataFileCandidates(const std::string& name,
                                            const std::string& programFolder) {
    if (programFolder.empty()) {
        return {name};
    }
    // The path from the installed program's folder to the installed data
    // folder, worked out by the build from the install layout
    // ("../share/quindle-golf" under one prefix).
    const std::filesystem::path folder(programFolder);
    return {name, (folder / QUINDLE_DATA_FROM_PROGRAM / name).string(), (folder / name).string()};
}

std::string findDataFile(const std::string& name, const std::string& programFolder) {
    for (const std::string& candidate : dataFileCandidates(name, programFolder)) {
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) {
            return candidate;
        }
    }
    return name;
}
