#include <iostream>

#include "app/command_line.h"
#include "app/window_program.h"

// The quindle-golf command. What needs no window (the help, the version, the
// check of a replay) is answered here, by a program that links no window,
// text or sound library, so that it starts as fast as a process can; only a
// start of the game itself hands over to the window program, in the same
// process.
int main(int argc, char** argv) {
    if (const std::optional<int> status = answerCommandLine(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    return startWindowProgram(argv, std::cerr);
}
