#pragma once

#include <optional>
#include <ostream>

// What the arguments ask of the game that starts.
struct StartOptions {
    bool muted = false;  // --mute: no sound until M
};

// Answers the arguments that do not start the game: --help prints the usage
// to out and gives 0, --version prints the name and version to out and gives
// 0, anything else prints the usage to err and gives 2. With no argument, or
// only --mute, there is nothing to answer: the game starts, with the options
// the arguments set.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err, StartOptions& options);
