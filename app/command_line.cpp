#include "app/command_line.h"

#include <cstring>

namespace {

constexpr const char* programName = "quindle-golf";

constexpr const char* usage =
    "Usage: quindle-golf [--help | --version]\n"
    "Mini-golf with one hole, in a window of its own.\n"
    "\n"
    "Controls:\n"
    "  Left, Right        turn the view and the putter (on release)\n"
    "  Up, Down           move the view nearer or farther (on release)\n"
    "  left mouse button  press, then move the mouse: each press-and-move swings\n"
    "                     the putter one step; at the bottom of its swing it\n"
    "                     strikes the ball\n"
    "  P                  show or hide the path of the next stroke (shown at the\n"
    "                     start) in place of the aim line\n"
    "  F1, H              show or hide the controls on screen\n"
    "  Esc, or closing the window, quits.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    if (argc <= 1) {
        return std::nullopt;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        out << usage;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        out << programName << ' ' << QUINDLE_VERSION << '\n';
        return 0;
    }
    if (argc == 2) {
        err << programName << ": unknown argument '" << argv[1] << "'\n";
    } else {
        err << programName << ": takes at most one argument\n";
    }
    err << usage;
    return 2;
}
