#pragma once

#include <optional>
#include <ostream>

// Answers the arguments that do not start the game, read as GNU programs
// read theirs (getopt_long: --replay=FILE or --replay FILE, unambiguous
// abbreviations, -- ending the options): -h or --help prints the usage to out
// and gives 0, --version prints the name and version to out and gives 0, each
// at once where it comes; --verify FILE checks the replay without a window and
// gives its status; --replay FILE with a file that cannot be read says why on
// err and gives 2; --course HOLE plays that hole (and --verify or --replay
// then check or play the replay on it), a hole that cannot be read said on
// err with 2; --solve HOLE [--write-replay FILE] searches the hole and gives
// its status (game/hole_solver.h). An option it does not know, one without its FILE, both
// --replay and --verify or any argument that is not an option say so on err
// with a pointer to --help and give 2, an argument shown with its unprintable
// bytes escaped and cut to 80 characters. Otherwise (no argument, --mute, a
// --replay whose file reads) there is nothing to answer: the game starts,
// playing the replay first, and with the sound off for --mute. An answer that
// cannot be written to out says "quindle-golf: write error: REASON" on err
// and gives 1 (3 for --verify, whose 1 and 2 are answers). From here on the process ignores
// SIGXFSZ: a write past the file-size limit fails instead of ending it.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
