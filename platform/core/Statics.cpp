/*
 * Collects reset callbacks and runs them in registration order.
 */
#include "platform/core/Statics.h"

#include <string>
#include <utility>
#include <vector>

namespace quarry {
namespace {
// Built on first use, so registrars in other .cpp files can call it during static initialisation.
std::vector<std::pair<std::string, std::function<void()>>>& resets() {
    static std::vector<std::pair<std::string, std::function<void()>>> r;
    return r;
}
}  // namespace

bool SharedStatics::Register(const char* owner, std::function<void()> reset) {
    resets().emplace_back(owner, std::move(reset));
    return true;
}

void SharedStatics::ResetAll() {
    for (auto& [owner, reset] : resets()) reset();
}

}  // namespace quarry
