#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "game/replay.h"
#include "game/sounds.h"
#include "platform/shown_text.h"

namespace {

constexpr const char* programName = "quindle-golf";

constexpr const char* usage =
    "Usage: quindle-golf [--mute] [--help | --version | --replay FILE | --verify FILE]\n"
    "Mini-golf with one hole, in a window of its own.\n"
    "\n"
    "Controls:\n"
    "  Left, Right        turn the view and the putter (on release)\n"
    "  Up, Down           move the view nearer or farther (on release)\n"
    "  W, Page Up         swing the putter one step up (on release)\n"
    "  S, Page Down, Space  swing it one step down (on release); at the bottom\n"
    "                     of its swing, the next step strikes the ball\n"
    "  left mouse button  press, then move the mouse: each press-and-move swings\n"
    "                     the putter one step, up or down, as the keys do\n"
    "  R                  start the round again from the tee\n"
    "  P                  show or hide the path of the next stroke (shown at the\n"
    "                     start) in place of the aim line\n"
    "  F1, H              show or hide the controls on screen\n"
    "  M                  turn the sound off or on; the next run starts as you left it\n"
    "  V                  watch your best round; any key or click stops it\n"
    "  F11, Alt+Enter     fullscreen, or back to the window\n"
    "  Esc                quit; once a stroke is played, press it twice\n"
    "  A gamepad: the D-pad or the left stick as the arrows, A as S, Y as W,\n"
    "  Start as F1 and Back as Esc.\n"
    "Closing the window quits at once.\n"
    "\n"
    "Options:\n"
    "  --mute     start with the sound off, for this run\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --replay FILE  open the window and play the round that FILE holds\n"
    "  --verify FILE  check without a window that FILE's inputs hole the ball in\n"
    "                 the strokes it claims: status 0 if they do, 1 if not, 2 for\n"
    "                 a file that cannot be read\n"
    "\n"
    "Every won round is kept as a replay in $XDG_STATE_HOME/quindle-golf/\n"
    "(~/.local/state/quindle-golf/ by default): last-round.replay, and\n"
    "best-round.replay for the best. Send one to anyone: quindle-golf --verify\n"
    "checks its score and quindle-golf --replay shows it. The window's size and\n"
    "whether it was fullscreen are kept there too, in settings.\n";

// The most of an unknown argument that is shown.
constexpr std::size_t longestShownArgument = 80;

std::optional<int> answer(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // --mute goes with any start of the game: taken out before the rest.
    std::vector<const char*> arguments(argv, argv + std::max(argc, 0));
    const auto mute = std::find_if(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
                                   [](const char* argument) { return std::strcmp(argument, "--mute") == 0; });
    if (mute != arguments.end()) {
        muteThisRun();
        arguments.erase(mute);
        argc = static_cast<int>(arguments.size());
        argv = arguments.data();
    }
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
    if (argc == 3 && std::strcmp(argv[1], "--verify") == 0) {
        return verifyReplayFile(argv[2], out, err);
    }
    if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) {
        const ReplayReading reading = readReplayFile(argv[2]);
        if (!reading.error.empty()) {
            err << programName << ": " << shownText(reading.error) << '\n';
            return 2;
        }
        watchReplay(reading.replay);
        return std::nullopt;
    }
    const bool takesFile =
        std::strcmp(argv[1], "--replay") == 0 || std::strcmp(argv[1], "--verify") == 0;
    if (argc == 2 && takesFile) {
        err << programName << ": " << argv[1] << " takes a FILE\n";
    } else if (argc == 2) {
        err << programName << ": unknown argument '" << shownText(argv[1], longestShownArgument)
            << "'\n";
    } else {
        err << programName << ": takes one option, and a file after --replay or --verify\n";
    }
    err << usage;
    return 2;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    // The last failed write, whether while answering or at the flush, is what
    // leaves errno set.
    errno = 0;
    const std::optional<int> status = answer(argc, argv, out, err);
    if (!status) {
        return status;
    }
    // Text that could not be written (a full disk, a closed output) is a
    // failure, not an answer.
    out.flush();
    if (!out) {
        const int why = errno;
        err << programName << ": write error";
        if (why != 0) {
            err << ": " << std::strerror(why);
        }
        err << '\n';
        return 1;
    }
    return status;
}
