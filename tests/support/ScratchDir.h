/*
 * Builds a folder path from the prefix, the process id and a counter, so neither parallel test
 * processes nor two objects in one process share a folder. Construction creates it and destruction
 * deletes it.
 */
#pragma once
// A fresh folder under the system temporary folder, removed with everything in it.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace quarry::testing {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "quarry") {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a folder left by an earlier run could already hold files.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace quarry::testing
