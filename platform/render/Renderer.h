#pragma once
// Base of everything that draws a surface with materials: mesh renderers, skinned mesh
// renderers and line renderers. The materials are shared (std::shared_ptr): changing a
// shared material changes every renderer that uses it, while material() gives this
// renderer its own copy first, so per-object changes (a decal's scrolling offset) stay
// on this object.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/render/Material.h"

namespace quarry {

class Renderer : public Component {
public:
    void Awake() override;

    /// The materials, one per sub-mesh; entries may be empty.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first material, or none.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts `m` (shared, not copied) in the first slot.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own instance of the first material: copied from the shared one on
    /// first use (a default material when there is none), then returned each time.
    std::shared_ptr<Material> material();
    /// Puts `m` in the first slot as this renderer's own instance (no copy is made later).
    void SetMaterial(std::shared_ptr<Material> m);

    bool castShadows = true;
    bool receiveShadows = true;

    /// World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;

protected:
    /// A box in the object's space turned into a world-space box around it.
    Bounds WorldBounds(const Bounds& local) const;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsFirst_ = false;  // slot 0 holds this renderer's own instance
};

}  // namespace quarry
