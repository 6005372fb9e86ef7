/*
 * Filters repeated fault messages by kind: First both tests and records, so a call to it uses up
 * the one report until Forget or Clear drops that kind.
 */
#include "platform/core/ReportOnce.h"

#include "platform/core/Log.h"

namespace quarry {

bool ReportOnce::First(std::string_view kind) {
    if (seen_.find(kind) != seen_.end()) return false;
    seen_.emplace(kind);
    return true;
}

void ReportOnce::Warning(std::string_view kind, const std::string& line) {
    if (First(kind)) Debug::LogWarning(line);
}

void ReportOnce::Error(std::string_view kind, const std::string& line) {
    if (First(kind)) Debug::LogError(line);
}

void ReportOnce::Forget(std::string_view kind) {
    if (auto it = seen_.find(kind); it != seen_.end()) seen_.erase(it);
}

}  // namespace quarry
