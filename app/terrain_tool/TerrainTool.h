#pragma once
// quarry-terrain: makes terrain files from the generator and describes terrain files.
//   quarry-terrain generate FILE [--resolution R] [--seed S] [--trees N]
//   quarry-terrain info FILE
#include <ostream>
#include <string>
#include <vector>

namespace quarry::app {

/// Runs the tool on `args` (without the program name). Exit code: 0 done, 1 a file that
/// cannot be written or read (one line on `err` saying why and where), 2 a bad argument.
int RunTerrainTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quarry::app
