#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/process_state.h"
#include "course/course_file.h"
#include "game/hole_solver.h"
#include "game/replay.h"
#include "game/sounds.h"

namespace {

constexpr const char* programName = "quindle-golf";

constexpr const char* usage =
    "Usage: quindle-golf [--mute] [--help | --version | --replay FILE | --verify FILE]\n"
    "                    [--course HOLE]\n"
    "       quindle-golf --solve HOLE [--write-replay FILE]\n"
    "Mini-golf in a window of its own: the built-in hole, or a hole from a file.\n"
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
    "                 a file that cannot be read or a round of another hole\n"
    "  --course HOLE  play the hole that the course file HOLE holds (with --replay\n"
    "                 or --verify: the replay's round on that hole)\n"
    "  --solve HOLE   check without a window that the hole can be won: search the\n"
    "                 strokes from every rest and print the shortest win; status 0\n"
    "                 if it is won within its par, 1 if not, 2 for a file that\n"
    "                 cannot be read\n"
    "  --write-replay FILE  with --solve, keep the win as a replay in FILE\n"
    "\n"
    "Every won round is kept as a replay in $XDG_STATE_HOME/quindle-golf/\n"
    "(~/.local/state/quindle-golf/ by default): last-round.replay, and\n"
    "best-round.replay for the best. Send one to anyone: quindle-golf --verify\n"
    "checks its score and quindle-golf --replay shows it. The window's size and\n"
    "whether it was fullscreen are kept there too, in settings.\n";

// An argument as it can be shown on a terminal: bytes outside printable
// ASCII (an escape sequence, say) written as \xHH and a backslash doubled, so
// that none reaches the terminal as a command, and no more than
// longestShownArgument characters of it.
constexpr std::size_t longestShownArgument = 80;

std::string shown(const char* argument) {
    std::string text;
    for (const char* c = argument; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        std::string piece(1, *c);
        if (byte == '\\') {
            piece = "\\\\";
        } else if (byte < 0x20 || byte > 0x7E) {
            static constexpr char digits[] = "0123456789abcdef";
            piece = {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
        }
        if (text.size() + piece.size() > longestShownArgument) {
            return text + "...";
        }
        text += piece;
    }
    return text;
}

// The options that take a value, and whether each may go with --course.
struct ValueOption {
    const char* name;
    bool withCourse;
};
constexpr ValueOption valueOptions[] = {
    {"--replay", true}, {"--verify", true}, {"--solve", false}, {"--write-replay", false},
    {"--course", true}};

const ValueOption* valueOption(const char* argument) {
    for (const ValueOption& option : valueOptions) {
        if (std::strcmp(argument, option.name) == 0) {
            return &option;
        }
    }
    return nullptr;
}

// The arguments after the program's name as option and value pairs; nothing
// when one is not a known option, lacks its value, or comes twice.
struct Arguments {
    std::map<std::string, std::string> values;
    std::string problem;
};

Arguments pairsOf(int argc, const char* const* argv) {
    Arguments parsed;
    for (int i = 1; i < argc; i += 2) {
        const ValueOption* option = valueOption(argv[i]);
        if (option == nullptr) {
            parsed.problem = argc == 2 ? std::string("unknown argument '") + shown(argv[i]) + "'"
                                       : "takes one option, and a file after --replay or --verify";
            return parsed;
        }
        if (i + 1 == argc) {
            parsed.problem = std::string(option->name) + " takes a FILE";
            return parsed;
        }
        if (!parsed.values.emplace(option->name, argv[i + 1]).second) {
            parsed.problem = std::string(option->name) + " is given twice";
            return parsed;
        }
    }
    return parsed;
}

// The combinations the program answers: one of --replay, --verify and
// --solve, or --course alone; --course beside --replay or --verify;
// --write-replay only beside --solve.
std::string combinationProblem(const std::map<std::string, std::string>& values) {
    const int actions = static_cast<int>(values.count("--replay") + values.count("--verify") +
                                         values.count("--solve"));
    if (actions > 1 || (values.count("--course") != 0 && values.count("--solve") != 0)) {
        return "takes one option, and a file after --replay or --verify";
    }
    if (values.count("--write-replay") != 0 && values.count("--solve") == 0) {
        return "--write-replay goes with --solve";
    }
    return "";
}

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
    Arguments parsed = pairsOf(argc, argv);
    if (parsed.problem.empty()) {
        parsed.problem = combinationProblem(parsed.values);
    }
    if (!parsed.problem.empty()) {
        err << programName << ": " << parsed.problem << '\n' << usage;
        return 2;
    }
    std::map<std::string, std::string>& values = parsed.values;
    if (values.count("--solve") != 0) {
        return solveCourseFile(values["--solve"], values["--write-replay"], out, err);
    }
    if (values.count("--course") != 0) {
        const CourseReading reading = readCourseFile(values["--course"]);
        if (!reading.error.empty()) {
            err << programName << ": " << reading.error << '\n';
            return 2;
        }
        playCourse(reading.course);
    }
    if (values.count("--verify") != 0) {
        return verifyReplayFile(values["--verify"], out, err);
    }
    if (values.count("--replay") != 0) {
        const ReplayReading reading = readReplayFile(values["--replay"]);
        if (!reading.error.empty()) {
            err << programName << ": " << reading.error << '\n';
            return 2;
        }
        watchReplay(reading.replay);
    }
    return std::nullopt;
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
