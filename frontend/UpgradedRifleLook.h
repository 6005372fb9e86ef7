#pragma once
// Puts the workshop's bought levels of one rifle on a model of it outside the workshop
// (the store's rifle, the rifle held in the hunt): the scope and muzzle variant and the
// paint of each level, the rule the workshop shows them by (level L: variant min(L, 3); a
// level out of 0 to 4 leaves the part as built). Re-applied when a level changes, so a
// purchase shows on the store's rifle once the workshop closes.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace quarry {

class Material;
class MeshRenderer;

class UpgradedRifleLook final : public Component {
public:
    /// The rifle (1 to 4) whose levels are read.
    int rifle = 1;
    /// Part holders whose children are the variants in order, and the body renderer.
    Ref<GameObject> scopes, muzzles;
    Ref<MeshRenderer> body;
    /// The body materials by paint level (the rifle's own finish first).
    std::vector<std::shared_ptr<Material>> paints;

    void Start() override { apply(); }
    void LateUpdate() override { apply(); }

    /// The variant a stored level shows: min(level, 3), or -1 (leave it) out of 0 to 4.
    static int VariantOf(int level);

private:
    void apply();
    int shownScope_ = -2, shownMuzzle_ = -2, shownPaint_ = -2;
};

}  // namespace quarry
