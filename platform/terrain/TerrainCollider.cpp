/*
 * Mirrors a terrain's heights into a heightfield collider on the same object. SetTerrainData
 * subscribes to height changes and copies the whole map; after that a reported block is copied
 * alone, unless the field's shape no longer matches and Rebuild copies everything. The listener
 * captures this, so it is removed before the data is swapped and when the collider goes away.
 */
#include "platform/terrain/TerrainCollider.h"

#include <vector>

#include "platform/core/GameObject.h"

namespace quarry {
namespace {

bool Collidable(const TerrainData& d) {
    Vector3 s = d.size();
    return d.heightmapResolution() >= 2 && s.x > 0 && s.y > 0 && s.z > 0;
}

}  // namespace

TerrainCollider::~TerrainCollider() { Detach(); }

void TerrainCollider::OnDestroy() { Detach(); }

void TerrainCollider::SetTerrainData(std::shared_ptr<TerrainData> data) {
    Detach();
    data_ = std::move(data);
    if (data_) {
        // The data can outlive this collider; Detach takes the listener back.
        listener_ = data_->AddHeightsListener([this](int x, int y, int w, int h) { UpdateBlock(x, y, w, h); });
    }
    Rebuild();
}

// A listener of 0 means none is registered, so running this from OnDestroy and again from the
// destructor removes it once.
void TerrainCollider::Detach() {
    if (data_ && listener_ != 0) data_->RemoveHeightsListener(listener_);
    listener_ = 0;
}

HeightfieldCollider& TerrainCollider::Field() {
    if (!field_) {
        HeightfieldCollider* existing = gameObject().GetComponent<HeightfieldCollider>();
        field_ = Ref<HeightfieldCollider>(existing ? *existing : gameObject().AddComponent<HeightfieldCollider>());
    }
    return *field_;
}

void TerrainCollider::Rebuild() {
    HeightfieldCollider& field = Field();
    // Data without a usable extent switches the field off but keeps the component, ready for a
    // later rebuild.
    if (!data_ || !Collidable(*data_)) {
        field.SetEnabled(false);
        return;
    }
    std::span<const float> samples = data_->heights().elements();
    // Both store rows along z with x fastest, so the map goes over as it is.
    field.SetHeights(data_->heightmapResolution(), std::vector<float>(samples.begin(), samples.end()), data_->size());
    field.SetEnabled(true);
}

void TerrainCollider::UpdateBlock(int xBase, int yBase, int width, int height) {
    HeightfieldCollider& field = Field();
    // A block's indices only fit a field of the same resolution and size; after a resize the old
    // samples no longer line up, so everything is copied.
    if (!Collidable(*data_) || field.resolution() != data_->heightmapResolution() || field.size() != data_->size()) {
        Rebuild();
        return;
    }
    std::vector<float> block(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        std::span<const float> from = data_->heights().row(yBase + row).subspan(static_cast<std::size_t>(xBase), width);
        // The block is packed without gaps: at width 3, row 2 starts at index 6.
        std::copy(from.begin(), from.end(), block.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    field.SetHeightsBlock(xBase, yBase, width, height, block);
}

}  // namespace quarry
