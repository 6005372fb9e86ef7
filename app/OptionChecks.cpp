/*
 * Each check answers with a message that can be shown as it stands. The frame count is parsed
 * here, while the two file checks leave the decision to FileIO and hand on its reason.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <limits>

#include "platform/core/FileIO.h"

namespace quarry::app {

std::string FramesProblem(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end refuses trailing text: "12x" yields 12 but stops at the x. Overflow sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        return "'" + text + "' is not a whole number from 1 to " +
               std::to_string(std::numeric_limits<long long>::max());
    return {};
}

std::string FolderNameProblem(const std::string& text) {
    return text.empty() ? "an empty name is no folder" : std::string();
}

std::string OutputFileProblem(const std::string& text) {
    std::string why;
    return CheckWritableTarget(text, &why) ? std::string() : why;
}

std::string InputFileProblem(const std::string& text) {
    std::string why;
    return CheckReadableFile(text, &why) ? std::string() : why;
}

}  // namespace quarry::app
