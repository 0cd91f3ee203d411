/*
 * Keeps the settings as "name=value" lines, with two tables of member pointers that drive reading,
 * comparing and writing alike. readSettings starts from the defaults and lets readLine overwrite
 * those fields whose lines hold up; writeSettings builds the whole text anew. changeSettings joins
 * the two: it reads the file, applies the caller's change to a copy, and writes only if the copy
 * now differs. The one state kept in memory is the flag that limits failure reports.
 */
#include "game/settings.h"

#include <cstddef>
#include <sstream>

#include "game/state_files.h"
#include "platform/error_message.h"
#include "platform/shown_text.h"

namespace {

// Far more than every field takes, with room for fields to come.
constexpr std::size_t longestFile = 4096;

// A field kept as a whole number within its range.
struct NumberField {
    const char* name;
    int Settings::*value;
    // Both bounds are themselves allowed. The least must stay above 0, the value for "not kept",
    // so that writeSettings leaves such a field out.
    int least;
    int most;
};

// A field kept as "true" or "false".
struct FlagField {
    const char* name;
    bool Settings::*value;
};

// A member without a row here or in flagFields is neither read nor written, and operator== does
// not see it, so changeSettings would take a change to it for none.
const NumberField numberFields[] = {
    {"window-width", &Settings::windowWidth, smallestKeptSide, largestKeptSide},
    {"window-height", &Settings::windowHeight, smallestKeptSide, largestKeptSide},
};

const FlagField flagFields[] = {
    {"fullscreen", &Settings::fullscreen},
    {"muted", &Settings::muted},
};

// A decimal number without sign or leading zeros, within the range.
bool parseNumber(const std::string& text, int least, int most, int& number) {
    // Nine digits at most keep the sum within a 32-bit long. The test for '0' refuses "0" itself
    // as well as "0800".
    if (text.empty() || text.size() > 9 || text[0] == '0') {
        return false;
    }
    long value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        value = value * 10 + (digit - '0');
    }
    if (value < least || value > most) {
        return false;
    }
    number = static_cast<int>(value);
    return true;
}

// Splits at the first '=', so a later one belongs to the value. A value that fails its check
// leaves the field as it was, and of two good lines for one name the later wins.
void readLine(const std::string& line, Settings& settings) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return;
    }
    const std::string name = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    for (const NumberField& field : numberFields) {
        int number = 0;
        if (name == field.name && parseNumber(value, field.least, field.most, number)) {
            settings.*field.value = number;
        }
    }
    for (const FlagField& field : flagFields) {
        if (name == field.name && (value == "true" || value == "false")) {
            settings.*field.value = value == "true";
        }
    }
}

}  // namespace

bool Settings::operator==(const Settings& other) const {
    for (const NumberField& field : numberFields) {
        if (this->*field.value != other.*field.value) {
            return false;
        }
    }
    for (const FlagField& field : flagFields) {
        if (this->*field.value != other.*field.value) {
            return false;
        }
    }
    return true;
}

std::string settingsFile() {
    return stateFile("settings");
}

Settings readSettings(const std::string& file) {
    Settings settings;
    const std::string text = readStateFile(file, longestFile);
    if (text.size() > longestFile) {
        return settings;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        readLine(line, settings);
    }
    // With a width of 800 and a height of 100, the height is under the least and stays 0, so the
    // width is dropped too.
    if (settings.windowWidth == 0 || settings.windowHeight == 0) {
        settings.windowWidth = 0;
        settings.windowHeight = 0;
    }
    return settings;
}

std::string writeSettings(const std::string& file, const Settings& settings) {
    std::string text;
    for (const NumberField& field : numberFields) {
        // A number that is not kept is left out, and reads back as not kept.
        if (settings.*field.value >= field.least && settings.*field.value <= field.most) {
            text += std::string(field.name) + "=" + std::to_string(settings.*field.value) + "\n";
        }
    }
    for (const FlagField& field : flagFields) {
        text += std::string(field.name) + "=" + (settings.*field.value ? "true" : "false") + "\n";
    }
    return replaceStateFile(file, text);
}

namespace {

// A failed write is reported once a run: the next would fail the same way.
bool writeFailureReported = false;

}  // namespace

// Nothing is cached: each call reads the file again.
Settings keptSettings() {
    return readSettings(settingsFile());
}

void changeSettings(const std::string& what, const std::function<void(Settings&)>& change) {
    const std::string file = settingsFile();
    // Read afresh, so that fields the change does not touch keep what the file holds now, not what
    // it held at the run's start.
    const Settings kept = readSettings(file);
    Settings settings = kept;
    change(settings);
    if (settings == kept) {
        return;
    }
    const std::string why = writeSettings(file, settings);
    // Only the report is limited: later changes still try to write, and a success does not clear
    // the flag.
    if (!why.empty() && !writeFailureReported) {
        writeFailureReported = true;
        reportError("cannot keep " + what + ": " + shownText(why));
    }
}

void resetSettings() {
    writeFailureReported = false;
}
