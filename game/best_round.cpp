#include "game/best_round.h"

#include "game/process_state.h"
#include "game/state_files.h"

namespace {

// Longer than any number the file can hold, with its newline.
constexpr std::size_t longestFile = 16;

}  // namespace

std::string playedHoleStateFile(const std::string& name, const std::string& extension) {
    if (playedCourseIdentity() == builtInCourseIdentity()) {
        return stateFile(name + extension);
    }
    return stateFile(name + "-" + playedCourseIdentity() + extension);
}

std::string bestRoundFile() {
    return playedHoleStateFile("best", "");
}

int readBestRound(const std::string& file) {
    const std::string text = readStateFile(file, longestFile);
    std::size_t length = text.size();

    // One number from 1 to 9999 without leading zeros, and at most a newline.
    if (length > 0 && text[length - 1] == '\n') {
        --length;
    }
    if (length == 0 || length > 4 || text[0] == '0') {
        return 0;
    }
    int strokes = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        strokes = strokes * 10 + (text[i] - '0');
    }
    return strokes;
}

std::string writeBestRound(const std::string& file, int strokes) {
    return replaceStateFile(file, std::to_string(strokes) + "\n");
}
