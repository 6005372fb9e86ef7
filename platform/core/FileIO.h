#pragma once
// Whole-file input and output. Saves go through a temporary file in the same folder
// that is flushed and renamed over the target, so a crash at any moment leaves either
// the old file or the new one, never a mix.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quarry {

/// Writes `bytes` to `path` atomically (temporary file, fsync, rename, fsync of the folder).
/// On failure returns false, leaves any old file untouched and describes the cause in `error`.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error);
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& text, std::string* error);

/// Whether `path` can be the target of WriteFileAtomic: its folder exists, and the name is
/// free or names a regular file (never a link, a folder, a device or a FIFO). False with the
/// cause in `error`. For checking a path before a long run; the write checks again.
bool CheckWritableTarget(const std::filesystem::path& path, std::string* error);
/// Whether `path` is a regular file that can be opened for reading.
bool CheckReadableFile(const std::filesystem::path& path, std::string* error);

/// Reads a whole file. Files larger than `maxBytes` are refused rather than loaded.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string* error,
                   std::size_t maxBytes = std::size_t{1} << 30);

}  // namespace quarry
