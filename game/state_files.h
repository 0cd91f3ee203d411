#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/regular_file.h"

// The files the game keeps between runs, in its state folder: where they
// are, read without trust (platform/regular_file.h) and replaced whole.

// $XDG_STATE_HOME/quindle-golf/NAME, or ~/.local/state/quindle-golf/NAME when
// XDG_STATE_HOME is unset or not an absolute path. Empty when neither that nor
// a home folder is known. Everything the game keeps between runs is there.
std::string stateFile(const std::string& name);

// The text of a state file as readRegularFile gives it; empty when there is
// none to read.
std::string readStateFile(const std::string& file, std::size_t limit);

// Replaces the file with one that holds the text, so that a crash or a full
// disk leaves either the old file or the new one, never a damaged one: the
// folders are made as needed, a temporary file beside it is written and
// synced, renamed over the old one, and the folder is synced. Returns why it
// failed, "what path: the system's reason" (see failureReason); empty on success.
std::string replaceStateFile(const std::string& file, const std::string& text);

// Removes the temporary files that replaceStateFile left beside the file
// when its game was killed or crashed while writing: only names that it
// makes, and only those that no running game is writing.
void removeLeftTemporaries(const std::string& file);

// The system's own reason ("No space left on device") at the end of a
// failure that replaceStateFile returned, without the step and the path.
std::string failureReason(const std::string& why);
