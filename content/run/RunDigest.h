#pragma once
// A short fingerprint of the whole scene state, printed at the end of a run so that
// two runs (a recording and its replay, two runs with one seed) can be compared.
#include <string>

namespace quarry {
class Engine;
/// Hex digest over every live object's name, active flag and world placement.
std::string RunDigest(const Engine& engine);
}  // namespace quarry
