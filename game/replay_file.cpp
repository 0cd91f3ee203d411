/*
 * Turns a won round into lines of text and reads such text back, refusing it at the first line
 * that breaks a rule. Reading goes from readReplayFile to parseReplay, which cuts the text at
 * newlines and hands the lines in order to a Parser; its line count and its finished flag help
 * decide whether a line is taken as header, input or result. The Parser fills the caller's
 * ReplayReading and leaves the reason for a refusal in its error. formatReplay goes the other way,
 * and both directions share the table inputNames.
 */
#include "game/replay_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "game/state_files.h"
#include "physics/ball_mover.h"

namespace {

constexpr const char* magic = "quindle-golf-replay";
constexpr std::size_t longestVersion = 40;
constexpr int lowestCoordinate = -32768;
constexpr int highestCoordinate = 32767;
constexpr int highestKey = 255;

// isKey decides what follows the name, in writing and reading alike: one number for a key
// ("key-down 32"), two for the mouse ("mouse-move 120 -5").
struct InputName {
    Message message;
    const char* name;
    bool isKey;
};

// These names are part of the file's layout: changing one makes replays already written
// unreadable. None may be "holed", which Parser::line takes as the result before it looks here.
constexpr InputName inputNames[] = {
    {Message::KeyDown, "key-down", true},        {Message::KeyUp, "key-up", true},
    {Message::MouseMove, "mouse-move", false},   {Message::LeftButtonDown, "left-down", false},
    {Message::LeftButtonUp, "left-up", false},   {Message::RightButtonDown, "right-down", false},
    {Message::RightButtonUp, "right-up", false},
};

const InputName* nameOf(Message message) {
    for (const InputName& entry : inputNames) {
        if (entry.message == message) {
            return &entry;
        }
    }
    return nullptr;
}

const InputName* inputNamed(const std::string& name) {
    for (const InputName& entry : inputNames) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// The fields of a line, which single spaces separate; empty when a field is
// empty (two spaces, or one at either end) or a byte is not printable ASCII.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == ' ') {
            if (field.empty()) {
                return {};
            }
            fields.push_back(field);
            field.clear();
        } else if (c < '!' || c > '~') {
            // A tab ends up here, and so does the carriage return of a "\r\n" ending, since
            // parseReplay cuts only at the newline. Bytes above 127 fail one of the two tests
            // whether char is signed or not.
            return {};
        } else {
            field += c;
        }
    }
    // True for an empty line as well as for a trailing space, so a result that is not empty has a
    // fields[0] to read.
    if (field.empty()) {
        return {};
    }
    fields.push_back(field);
    return fields;
}

// A decimal number within the bounds, written without a sign but a leading
// minus.
bool parseNumber(const std::string& text, long lowest, long highest, long& value) {
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, and stop == end refuses a number with
    // something after it, such as "12a". A number too large for long gives an error status instead
    // of wrapping round.
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    return status == std::errc() && stop == end && value >= lowest && value <= highest;
}

// A hole's identity as courseIdentity writes it.
bool isIdentity(const std::string& text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// An empty text would pass; the header's fields come from fieldsOf, which gives no empty field.
bool isVersionText(const std::string& text) {
    if (text.size() > longestVersion) {
        return false;
    }
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '+' || c == '~';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

class Parser {
public:
    // Keeps a reference, so the reading must outlive the parser.
    explicit Parser(ReplayReading& into) : reading(into) {}

    // One line, without its newline; false once the replay is refused.
    bool line(const std::string& text) {
        ++number;
        const std::vector<std::string> fields = fieldsOf(text);
        if (fields.empty()) {
            return refuse(text.empty() ? "an empty line"
                                       : "not fields of printable text between single spaces");
        }
        if (number == 1) {
            return header(fields);
        }
        // Comes before the test for "holed", so a second result line is refused too.
        if (finished) {
            return refuse("a line after the result");
        }
        if (fields[0] == "holed") {
            return result(fields);
        }
        return input(fields);
    }

    // After the last line.
    bool end() {
        if (number == 0) {
            // No line to name.
            reading.error = "an empty file, not a replay";
            return false;
        }
        if (!finished) {
            ++number;
            return refuse("the file ends without its result line");
        }
        return true;
    }

    // A last line without its newline.
    void cutShort() {
        // This piece never went through line(), so it is counted here.
        ++number;
        refuse("cut short: the line has no end");
    }

    // Returns false in every case, so that a check can record its reason and leave in one
    // statement.
    bool refuse(const std::string& why) {
        reading.error = "line " + std::to_string(number) + ": " + why;
        return false;
    }

private:
    bool header(const std::vector<std::string>& fields) {
        if (fields[0] != magic) {
            return refuse("not a Quindle Golf replay (it must begin with \"" + std::string(magic) +
                          "\")");
        }
        long format = 0;
        // The size is tested first, so fields[1] is not touched when the line holds the magic word
        // alone.
        if (fields.size() < 2 || !parseNumber(fields[1], 1, 1000000, format)) {
            return refuse("the format '" + (fields.size() < 2 ? std::string() : fields[1]) +
                          "' is not a number from 1 to 1000000");
        }
        // The range above is wider than the known formats, so that a well-formed but unknown one,
        // such as 3, gets a message that names the formats this game reads.
        if (format != 1 && format != replayFormatVersion) {
            return refuse("replay format " + fields[1] + "; this game reads formats 1 and " +
                          std::to_string(replayFormatVersion));
        }
        // Format 2 adds the hole's identity to the first format's line.
        const std::size_t count = format == 1 ? 6 : 8;
        // The count must be tested first: it makes the indexes up to 5, or 7 in format 2, valid
        // here and in the checks below.
        if (fields.size() != count || fields[2] != "game" || fields[4] != "rules" ||
            (format != 1 && fields[6] != "hole")) {
            return refuse("the first line must read \"" + std::string(magic) + " " + fields[1] +
                          " game VERSION rules RULES" + (format == 1 ? "" : " hole HOLE") + "\"");
        }
        if (format != 1 && !isIdentity(fields[7])) {
            return refuse("the hole '" + fields[7] + "' is not 16 hexadecimal digits");
        }
        if (!isVersionText(fields[3])) {
            return refuse("the game version '" + fields[3] + "' is not a version");
        }
        long rules = 0;
        if (!parseNumber(fields[5], 1, 1000000, rules)) {
            return refuse("the rules '" + fields[5] + "' are not a number from 1 to 1000000");
        }
        if (rules != rulesVersion) {
            return refuse("recorded under rules version " + fields[5] +
                          ", but this game plays rules version " + std::to_string(rulesVersion) +
                          ", under which the same inputs end elsewhere");
        }
        // Stored only once the whole line has passed, so a refused header leaves the replay as it
        // was.
        reading.replay.gameVersion = fields[3];
        reading.replay.rulesVersion = static_cast<int>(rules);
        reading.replay.hole = format == 1 ? "" : fields[7];
        return true;
    }

    bool input(const std::vector<std::string>& fields) {
        const InputName* name = inputNamed(fields[0]);
        if (name == nullptr) {
            return refuse("unknown input '" + fields[0] + "'");
        }
        // Tested before the input is added: the 100000th is taken, the next one refused.
        if (reading.replay.inputs.size() == mostReplayInputs) {
            return refuse("more than " + std::to_string(mostReplayInputs) + " inputs");
        }
        // The members that this kind of message does not use stay 0, which operator== relies on
        // since it compares all four.
        RecordedInput recorded{name->message};
        if (name->isKey) {
            long key = 0;
            if (fields.size() != 2) {
                return refuse(fields[0] + " takes one number, a key code");
            }
            if (!parseNumber(fields[1], 0, highestKey, key)) {
                return refuse("'" + fields[1] + "' is not a key code from 0 to " +
                              std::to_string(highestKey));
            }
            recorded.key = static_cast<std::uint64_t>(key);
        } else {
            long x = 0;
            long y = 0;
            if (fields.size() != 3) {
                return refuse(fields[0] + " takes two numbers, x and y");
            }
            // The pairs hold pointers, so that each number lands in x or y itself and the message
            // can quote the field that failed.
            for (const auto& [text, value] : {std::pair{&fields[1], &x}, {&fields[2], &y}}) {
                if (!parseNumber(*text, lowestCoordinate, highestCoordinate, *value)) {
                    return refuse("'" + *text + "' is not a position from " +
                                  std::to_string(lowestCoordinate) + " to " +
                                  std::to_string(highestCoordinate));
                }
            }
            recorded.x = static_cast<int>(x);
            recorded.y = static_cast<int>(y);
        }
        reading.replay.inputs.push_back(recorded);
        return true;
    }

    bool result(const std::vector<std::string>& fields) {
        long strokes = 0;
        if (fields.size() != 2) {
            return refuse("holed takes one number, the strokes");
        }
        // The upper bound also keeps the cast to int below from losing anything.
        if (!parseNumber(fields[1], 1, static_cast<long>(mostReplayInputs), strokes)) {
            return refuse("'" + fields[1] + "' is not a number of strokes from 1 to " +
                          std::to_string(mostReplayInputs));
        }
        reading.replay.strokes = static_cast<int>(strokes);
        finished = true;
        return true;
    }

    ReplayReading& reading;
    int number = 0;
    // Set by the result line alone. Until then end() refuses the file; afterwards line() refuses
    // whatever follows.
    bool finished = false;
};

}  // namespace

bool RecordedInput::operator==(const RecordedInput& other) const {
    return message == other.message && key == other.key && x == other.x && y == other.y;
}

bool isRecordable(Message message) {
    return nameOf(message) != nullptr;
}

std::string formatReplay(const Replay& replay) {
    // A replay that names no hole is one of the first format's, of the
    // built-in hole, and is written as one.
    std::string text = std::string(magic) + " " +
                       std::to_string(replay.hole.empty() ? 1 : replayFormatVersion) + " game " +
                       replay.gameVersion + " rules " + std::to_string(replay.rulesVersion) +
                       (replay.hole.empty() ? "" : " hole " + replay.hole) + "\n";
    for (const RecordedInput& input : replay.inputs) {
        const InputName* name = nameOf(input.message);
        // Such a message leaves no line at all, as a name outside the table could not be read
        // back; isRecordable tells beforehand.
        if (name == nullptr) {
            continue;
        }
        text += name->name;
        if (name->isKey) {
            text += " " + std::to_string(input.key);
        } else {
            text += " " + std::to_string(input.x) + " " + std::to_string(input.y);
        }
        text += "\n";
    }
    // Must stay last, with its newline: the parser refuses a line after it, and a last line
    // without an end.
    return text + "holed " + std::to_string(replay.strokes) + "\n";
}

ReplayReading parseReplay(const std::string& text) {
    ReplayReading reading;
    if (text.size() > largestReplayFile) {
        const auto newlines = std::count(text.begin(), text.begin() + largestReplayFile, '\n');
        reading.error = "line " + std::to_string(newlines + 1) + ": the file goes on past " +
                        std::to_string(largestReplayFile) + " bytes";
        return reading;
    }
    Parser parser(reading);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            // The writer ends every line: a file cut off while it was copied
            // ends in the middle of one.
            parser.cutShort();
            return reading;
        }
        // The parser has already put the reason in the reading. The inputs read before it stay in
        // the replay, so a caller must look at error first.
        if (!parser.line(text.substr(start, newline - start))) {
            return reading;
        }
        start = newline + 1;
    }
    // Its answer can be dropped, because a refusal is in reading.error.
    parser.end();
    return reading;
}

ReplayReading readReplayFile(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = readRegularFile(path, largestReplayFile, why);
    ReplayReading reading;
    if (text) {
        reading = parseReplay(*text);
    } else {
        reading.error = why;
    }
    if (!reading.error.empty()) {
        reading.error = path + ": " + reading.error;
    }
    return reading;
}
