/*
 * Holds the named assets type-erased in one ordered map, each beside the type it was added as,
 * which the header's templates compare before casting back.
 */
#include "platform/terrain/Resources.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"

namespace quarry {
namespace {

std::map<std::string, Resources::Entry, std::less<>>& registry() {
    static std::map<std::string, Resources::Entry, std::less<>> r;
    return r;
}

}  // namespace

QUARRY_SHARED_STATICS(Resources, [] { Resources::Clear(); });

void Resources::Put(std::string name, std::shared_ptr<const void> asset, const std::type_info& type) {
    // Storing only the address of the type is enough, since type_info objects live until the
    // program ends.
    registry().insert_or_assign(std::move(name), Entry{std::move(asset), &type});
}

const Resources::Entry* Resources::Get(std::string_view name) {
    auto& r = registry();
    auto found = r.find(name);
    // The pointer leads into the map, so it holds only until that entry is removed.
    return found == r.end() ? nullptr : &found->second;
}

void Resources::Remove(std::string_view name) {
    auto& r = registry();
    if (auto found = r.find(name); found != r.end()) r.erase(found);
}

void Resources::Clear() { registry().clear(); }

int Resources::count() { return static_cast<int>(registry().size()); }

std::string Resources::KindName(const std::type_info& type) { return DemangledTypeName(type); }

}  // namespace quarry
