#pragma once

#include <ostream>
#include <string>

// Where the window program is: in its installed folder found from the
// command's folder (../libexec/quindle-golf under one prefix) where it is
// there, otherwise beside the command, as in a build folder.
std::string windowProgramPath(const std::string& commandFolder);

// Replaces this process by the window program with the same arguments and
// environment. Comes back only when it cannot: says why on err and gives 1.
int startWindowProgram(char** argv, std::ostream& err);
