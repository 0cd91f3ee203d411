#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The text of a regular file of at most limit bytes, read without trust: a
// named pipe in its place does not block. A longer file gives its first
// limit + 1 bytes, so that the caller can tell it is too long. Nothing when
// the file is missing, unreadable or not a regular file, and why then says
// the system's reason, or "not a regular file".
std::optional<std::string> readRegularFile(const std::string& file, std::size_t limit,
                                           std::string& why);
