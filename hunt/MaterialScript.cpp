/*
 * Swaps the materials of one animal according to the aim state that Gun shares through its static
 * fields.
 */
#include "hunt/MaterialScript.h"

#include "hunt/Gun.h"
#include "platform/core/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace quarry {

void MaterialScript::Start() { instance = *this; }

// Gun::Animal keeps the last animal hit, so with the probe off and this animal still stored there,
// the materials stay unchanged.
void MaterialScript::OutlineMaterialHandler() {
    GameObject* animal = Gun::Animal.get();
    std::shared_ptr<Material> use;
    if (Gun::outlineMatBool && animal && &animal->transform() == &transform())
        use = outlinedMaterial;
    else if (!Gun::outlineMatBool && animal && &animal->transform() != &transform())
        use = basicMaterial;
    else
        return;
    for (SkinnedMeshRenderer* r : gameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true))
        r->SetSharedMaterial(use);
}

}  // namespace quarry
