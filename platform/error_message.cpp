/*
 * Formats messages in one place: the one-argument form passes std::cerr to the other.
 */
#include "platform/error_message.h"

#include <iostream>

void reportError(std::ostream& to, const std::string& message) {
    to << programName << ": " << message << '\n';
}

void reportError(const std::string& message) {
    reportError(std::cerr, message);
}
