#pragma once
// Faults that come back every frame (a missing reference, a name nothing answers to) are
// logged the first time only: the repeats would drown the log.
#include <set>
#include <string>
#include <string_view>

namespace quarry {

/// Remembers which kinds of fault its owner has reported. Each owner keeps its own, so a
/// fresh object (the next scene's) reports again.
class ReportOnce {
public:
    /// True the first time `kind` comes by, false after. For a message that is costly to
    /// build: `if (reported_.First("no camera")) Debug::LogWarning(Concat(...));`
    bool First(std::string_view kind);
    /// Logs `line` as a warning (error) the first time `kind` comes by.
    void Warning(std::string_view kind, const std::string& line);
    void Error(std::string_view kind, const std::string& line);
    /// Logs `line` as a warning (error) the first time this very line comes by.
    void Warning(const std::string& line) { Warning(line, line); }
    void Error(const std::string& line) { Error(line, line); }

    /// Forgets `kind`, so that it is reported again when it comes back.
    void Forget(std::string_view kind);
    /// Forgets every kind.
    void Clear() { seen_.clear(); }

private:
    std::set<std::string, std::less<>> seen_;
};

}  // namespace quarry
