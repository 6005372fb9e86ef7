#pragma once
// The terrain's collision shape: keeps a heightfield collider on the same object in step
// with the terrain data's height map, block by block as the heights are edited.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/terrain/TerrainData.h"

namespace quarry {

class TerrainCollider final : public Component {
public:
    ~TerrainCollider() override;

    const std::shared_ptr<TerrainData>& terrainData() const { return data_; }
    /// Collides with `data` from now on. Without data, or for a map too small to collide
    /// with (one sample, or a size that is not positive), the heightfield is disabled.
    void SetTerrainData(std::shared_ptr<TerrainData> data);
    /// The heightfield this collider keeps (added to the object on first need).
    HeightfieldCollider* heightfield() const { return field_.get(); }

    void OnDestroy() override;

private:
    void Detach();
    void Rebuild();
    void UpdateBlock(int xBase, int yBase, int width, int height);
    HeightfieldCollider& Field();

    std::shared_ptr<TerrainData> data_;
    Ref<HeightfieldCollider> field_;
    int listener_ = 0;
};

}  // namespace quarry
