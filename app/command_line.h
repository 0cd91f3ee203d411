#pragma once

#include <optional>
#include <ostream>

// Answers the arguments that do not start the game: --help prints the usage
// to out and gives 0, --version prints the name and version to out and gives
// 0, anything else prints the usage to err and gives 2. With no argument
// there is nothing to answer: the game starts.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
