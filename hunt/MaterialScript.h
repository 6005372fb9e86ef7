#pragma once
// The thermal view's material helper. The thermal look itself is the scope camera's colour
// curves; this component only offers the two material hooks the thermal toggle calls and an
// outline swap for the animal under the crosshair.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Statics.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace quarry {

class MaterialScript final : public Component {
public:
    static void DeclareOperations(Operations<MaterialScript>& ops) {
        ops.add("MaterialActiveFunc", &MaterialScript::MaterialActiveFunc);
        ops.add("MaterialActiveInStartFunc", &MaterialScript::MaterialActiveInStartFunc);
        ops.add("OutlineMaterialHandler", &MaterialScript::OutlineMaterialHandler);
    }

    // ----- designer values -----
    /// The animal's ordinary look.
    std::shared_ptr<Material> basicMaterial;
    /// The highlighted look while the crosshair is on the animal.
    std::shared_ptr<Material> outlinedMaterial;

    /// The scene's one material helper, registered when it starts.
    static inline Ref<MaterialScript> instance;

    QUARRY_STATICS_RESET(MaterialScript, [] { instance.reset(); });

    void Start() override;

    /// Thermal view on: the colour curves carry the whole look, so nothing changes here.
    void MaterialActiveFunc() {}
    /// Thermal view off: likewise nothing to undo.
    void MaterialActiveInStartFunc() {}
    /// Outlines this animal while the aim probe is on it; puts the ordinary material back
    /// once the probe has moved to another object.
    void OutlineMaterialHandler();
};

}  // namespace quarry
