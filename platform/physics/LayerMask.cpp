/*
 * Translates between layer names, indices and bit masks by scanning one shared table of 32 names,
 * which starts with the built-in names and which the registered function puts back to them.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace quarry {
namespace {

std::array<std::string, 32> builtInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = builtInNames();
    return names;
}

}  // namespace

QUARRY_SHARED_STATICS(LayerMask, [] { layerNames() = builtInNames(); });

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // The shift is unsigned so that layer 31 does not overflow a signed int. "TransparentFX"
        // and "Water" give 2 | 16, which is 18.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = layerNames();
    // Names need not be unique; the lowest layer wins.
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return layerNames()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Debug::LogError(Concat("layer names: refused layer ", layer, " (layers are 0 to 31)"));
        return;
    }
    layerNames()[layer] = std::move(name);
}

}  // namespace quarry
