#pragma once

#include <optional>
#include <ostream>

// Answers the arguments that do not start the game: --help prints the usage
// to out and gives 0, --version prints the name and version to out and gives
// 0, --verify FILE checks the replay without a window and gives its status,
// --replay FILE with a file that cannot be read says why on err and gives 2,
// anything else prints the usage to err and gives 2. With no argument, or
// --replay and a replay that reads, there is nothing to answer: the game
// starts (and plays the replay first). --mute, given once beside any of
// these, starts the game with the sound off. An unknown argument is shown
// with its unprintable bytes escaped and cut to 80 characters. An answer that
// cannot be written to out says "quindle-golf: write error: REASON" on err
// and gives 1.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
