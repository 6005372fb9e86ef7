#include "platform/render/FisheyeEffect.h"

namespace quarry {

Vector2 FisheyeEffect::SourceCoordinate(Vector2 uv) const {
    // Centred coordinates in -1..1; the pull grows with the distance along the other axis
    // from the edge, so the centre stays put and the middle of each edge moves most.
    Vector2 c{uv.x * 2.0f - 1.0f, uv.y * 2.0f - 1.0f};
    Vector2 pull{(1.0f - c.y * c.y) * strengthY * c.x, (1.0f - c.x * c.x) * strengthX * c.y};
    return {uv.x - pull.x, uv.y - pull.y};
}

}  // namespace quarry
