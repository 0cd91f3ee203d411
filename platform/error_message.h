#pragma once

#include <ostream>
#include <string>

// The one form of every message the game writes to the terminal: one line,
// the program's name first, as a command's messages are ("quindle-golf: no
// sound: ..."). Outside text in the message (a file's name, the system's
// reason) has been through shownText (platform/shown_text.h).

// The program's name as the messages and the usage give it.
constexpr const char* programName = "quindle-golf";

// Writes "quindle-golf: MESSAGE" and a newline to the stream, or to standard
// error.
void reportError(std::ostream& to, const std::string& message);
void reportError(const std::string& message);
