#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from outside the game (a file's name, a line of a file, an argument,
// a reason that holds them) as it can be written to a terminal: bytes
// outside printable ASCII (an escape sequence, say) written as \xHH and a
// backslash doubled, so that none reaches the terminal as a command. Past
// longest characters it is cut, and "..." marks the cut.
std::string shownText(std::string_view text, std::size_t longest = std::string_view::npos);
