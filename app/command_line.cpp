#include "app/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "course/course_file.h"
#include "game/game_setup.h"
#include "game/hole_solver.h"
#include "game/process_state.h"
#include "game/replay.h"
#include "game/sounds.h"
#include "physics/scene.h"
#include "platform/error_message.h"
#include "platform/shown_text.h"

namespace {

constexpr const char* usage =
    "Usage: quindle-golf [OPTION]...\n"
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
    "  Backspace          the putter back as after a rest: a full stroke again\n"
    "  R                  start the round again from the tee\n"
    "  N, B               the next or the previous hole; once a stroke is played,\n"
    "                     press it twice\n"
    "  P                  show or hide the path of the next stroke (shown at the\n"
    "                     start) in place of the aim line\n"
    "  F1, H              show or hide the controls on screen\n"
    "  M                  turn the sound off or on; the next run starts as you left it\n"
    "  V                  watch your best round; any key or click stops it\n"
    "  F11, Alt+Enter     fullscreen, or back to the window\n"
    "  Esc                quit; once a stroke is played, press it twice\n"
    "  A gamepad: the D-pad or the left stick as the arrows, A as S, Y as W,\n"
    "  X as P, B as M, the left shoulder as B, the right shoulder as N, the\n"
    "  left trigger (pulled past half way) as R, the right trigger as V, a\n"
    "  press of the right stick as Backspace, Start as F1 and Back as Esc.\n"
    "Closing the window quits at once.\n"
    "\n"
    "Options:\n"
    "  --mute           start with the sound off, for this run\n"
    "  --replay=FILE    open the window and play the round that FILE holds\n"
    "  --verify=FILE    check without a window that FILE's inputs hole the ball in\n"
    "                   the strokes it claims: status 0 if they do, 1 if not, 2 for\n"
    "                   a file that cannot be read or a round of another hole, 3 if\n"
    "                   the answer cannot be written\n"
    "  --course=HOLE    play the hole that the course file HOLE holds; with\n"
    "                   --replay or --verify, the replay's round on that hole\n"
    "  --solve=HOLE     check without a window that the hole can be won: search the\n"
    "                   strokes from every rest and print the shortest win; status\n"
    "                   0 if it is won within its par, 1 if not, 2 for a file that\n"
    "                   cannot be read, 3 if the answer cannot be written\n"
    "  --write-replay=FILE  with --solve, keep the win as a replay in FILE\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "A FILE may also follow its option as the next argument; -- ends the options.\n"
    "\n"
    "Every won round is kept as a replay in $XDG_STATE_HOME/quindle-golf/\n"
    "(~/.local/state/quindle-golf/ by default): last-round.replay, and\n"
    "best-round.replay for the best. Send one to anyone: quindle-golf --verify\n"
    "checks its score and quindle-golf --replay shows it. The window's size and\n"
    "whether it was fullscreen are kept there too, in settings.\n";

// The most of an argument that is shown.
constexpr std::size_t longestShownArgument = 80;

std::string shown(const char* argument) {
    return shownText(argument, longestShownArgument);
}

// The replay that the file holds, when it reads and is a round of the played
// hole; otherwise nothing, and why on err.
std::optional<Replay> playableReplay(const char* path, std::ostream& err) {
    const ReplayReading reading = readReplayFile(path);
    if (!reading.error.empty()) {
        reportError(err, shownText(reading.error));
        return std::nullopt;
    }
    const std::string other = otherHole(reading.replay);
    if (!other.empty()) {
        reportError(err, shownText(path) + ": " + other);
        return std::nullopt;
    }
    return reading.replay;
}

// --verify FILE: reads the file and checks it on a course of its own, without
// a window; prints the answer to out and returns its status, or names a file
// it cannot read, or a round of another hole than the one played, on err
// with status 2.
int verifyReplayFile(const char* path, std::ostream& out, std::ostream& err) {
    const std::optional<Replay> replay = playableReplay(path, err);
    if (!replay) {
        return 2;
    }
    Scene scene;
    setupCourse(scene);
    const ReplayCheck check = checkReplay(*replay, scene);
    out << check.message << '\n';
    return check.status;
}

// An option that getopt_long could not take, as a GNU program says it.
std::string refusal(int option, const char* argument) {
    if (option == ':') {
        return std::string("option '") + shown(argument) + "' requires a FILE";
    }
    if (optopt > 0 && optopt < 0x100) {
        const char letter[] = {static_cast<char>(optopt), '\0'};
        return std::string("invalid option -- '") + shown(letter) + "'";
    }
    return std::string("unrecognized option '") + shown(argument) + "'";
}

// The status of an answer that cannot be written: that of --verify and
// --solve is its own, as 1 and 2 are answers.
constexpr int writeFailed = 1;
constexpr int verifyWriteFailed = 3;

std::optional<int> answer(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                          int& failedWrite) {
    enum LongOnly { version = 0x100, mute, replay, verify, course, solve, writeReplay };
    static const option options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, version},
        {"mute", no_argument, nullptr, mute},
        {"replay", required_argument, nullptr, replay},
        {"verify", required_argument, nullptr, verify},
        {"course", required_argument, nullptr, course},
        {"solve", required_argument, nullptr, solve},
        {"write-replay", required_argument, nullptr, writeReplay},
        {nullptr, 0, nullptr, 0},
    };
    // getopt_long reorders the arguments it is given: a copy of them.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(const_cast<char*>(argv[i]));
    }
    arguments.push_back(nullptr);
    const auto refuse = [&err](const std::string& why) {
        reportError(err, why);
        err << "Try '" << programName << " --help' for more information.\n";
        return 2;
    };
    // Our own words for what it cannot take, and from the first argument
    // again at every call.
    opterr = 0;
    optind = 0;
    int fileOption = 0;
    const char* file = nullptr;
    const char* courseFile = nullptr;
    const char* replayOut = nullptr;
    for (int option; (option = getopt_long(argc, arguments.data(), ":h", options, nullptr)) != -1;) {
        switch (option) {
            case 'h':
                out << usage;
                return 0;
            case version:
                out << programName << ' ' << QUINDLE_VERSION << '\n';
                return 0;
            case mute:
                muteThisRun();
                break;
            case replay:
            case verify:
            case solve:
                if (fileOption != 0) {
                    return refuse("give one of --replay, --verify and --solve, once");
                }
                fileOption = option;
                file = optarg;
                break;
            case course:
            case writeReplay:
                if ((option == course ? courseFile : replayOut) != nullptr) {
                    return refuse(std::string(option == course ? "--course" : "--write-replay") +
                                  " is given twice");
                }
                (option == course ? courseFile : replayOut) = optarg;
                break;
            default:
                return refuse(refusal(option, arguments[static_cast<std::size_t>(optind - 1)]));
        }
    }
    if (optind < argc) {
        return refuse(std::string("unexpected argument '") + shown(arguments[static_cast<std::size_t>(optind)]) +
                      "'");
    }
    if (replayOut != nullptr && fileOption != solve) {
        return refuse("--write-replay goes with --solve");
    }
    if (fileOption == solve) {
        if (courseFile != nullptr) {
            return refuse("--solve names its hole: give no --course");
        }
        failedWrite = verifyWriteFailed;
        return solveCourseFile(file, replayOut != nullptr ? replayOut : "", out, err);
    }
    if (courseFile != nullptr) {
        const CourseReading reading = readCourseFile(courseFile);
        if (!reading.error.empty()) {
            reportError(err, shownText(reading.error));
            return 2;
        }
        playCourse(reading.course);
    }
    if (fileOption == verify) {
        failedWrite = verifyWriteFailed;
        return verifyReplayFile(file, out, err);
    }
    if (fileOption == replay) {
        const std::optional<Replay> replay = playableReplay(file, err);
        if (!replay) {
            return 2;
        }
        watchReplay(*replay);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    // A write past the user's file-size limit, of the answer here or of a
    // kept file later in the game, fails with EFBIG and is reported as any
    // failed write is, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // The last failed write, whether while answering or at the flush, is what
    // leaves errno set.
    errno = 0;
    int failedWrite = writeFailed;
    const std::optional<int> status = answer(argc, argv, out, err, failedWrite);
    if (!status) {
        return status;
    }
    // Text that could not be written (a full disk, a closed output) is a
    // failure, not an answer.
    out.flush();
    if (!out) {
        const int why = errno;
        reportError(err,
                    why != 0 ? std::string("write error: ") + std::strerror(why) : "write error");
        return failedWrite;
    }
    return status;
}
