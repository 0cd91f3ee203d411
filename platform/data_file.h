#pragma once

#include <string>
#include <vector>

// The folder that holds the running program, symbolic links resolved;
// empty when the system does not say.
std::string programDirectory();

// Where the game looks for one of its own data files, in this order: the
// working directory (the bare name), the installed data folder found from the
// program's folder (so any install prefix serves, a moved one too), and the
// program's folder itself, where a build keeps its data. Only the first
// without a program folder.
std::vector<std::string> dataFileCandidates(const std::string& name,
                                            const std::string& programFolder);

// The first of the candidates that exists, or the bare name when none does.
std::string findDataFile(const std::string& name,
                         const std::string& programFolder = programDirectory());
