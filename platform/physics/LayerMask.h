#pragma once
// A set of physics layers (bit n stands for layer n) and the names of the layers.
#include <initializer_list>
#include <string>
#include <string_view>

namespace quarry {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    /// Whether `layer` (0 to 31) is in the set.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }

    /// The mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer ("" when it has none or is out of range).
    static std::string LayerToName(int layer);
    /// Names a layer (the built-in names are "Default", "TransparentFX", "Ignore Raycast",
    /// "Water" and "UI" on layers 0, 1, 2, 4 and 5).
    static void SetLayerName(int layer, std::string name);
};

}  // namespace quarry
