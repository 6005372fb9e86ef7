#pragma once
// Checks of single option values, made while the command line is parsed so that a bad
// value is refused in one short line before the run starts. Each returns an empty string
// for a good value, else what is wrong with it.
#include <string>

namespace quarry::app {

/// A frame count: a whole number from 1 to the largest 64-bit count.
std::string FramesProblem(const std::string& text);
/// A folder name that is not empty (an empty one would silently mean the default folder).
std::string FolderNameProblem(const std::string& text);
/// A file to write at the end of the run: its folder exists, and the name is free or a
/// regular file.
std::string OutputFileProblem(const std::string& text);
/// A file to read: it exists and is a regular file (a FIFO or a device could block forever).
std::string InputFileProblem(const std::string& text);

}  // namespace quarry::app
