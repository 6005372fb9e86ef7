/*
 * Looks up the MeshFilter on every call, so the box follows a mesh that was swapped or removed.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace quarry {

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return Bounds(transform().position(), Vector3::zero());
    return WorldBounds(filter->mesh->bounds());
}

}  // namespace quarry
