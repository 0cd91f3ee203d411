#pragma once

#include <string>
#include <vector>

// The folder that holds the running program, symbolic links resolved;
// empty when the system does not say.
std::string programDirectory();

// The installed data folder as seen from an installed program's folder
// ("../share/quindle-golf" under one prefix, so any prefix serves, a moved
// one too).
std::string installedDataFolder(const std::string& programFolder);

// Where the game looks for one of its own data files. An installed program,
// one whose installed data folder is there (even where it cannot be
// entered), looks in that folder only: a working directory that holds files
// of the same names, an unpacked download say, is not read. Any other
// program, one in a build folder, looks in the working directory (the bare
// name) and then in its own folder, where the build keeps its data. Only the
// working directory without a program folder.
std::vector<std::string> dataFileCandidates(const std::string& name,
                                            const std::string& programFolder);

// The first of the candidates that exists or that cannot be looked at (a
// folder on the way that the user may not enter, say), so that its reader
// says why it cannot be read instead of calling it missing; the first
// candidate when none exists.
std::string findDataFile(const std::string& name,
                         const std::string& programFolder = programDirectory());
