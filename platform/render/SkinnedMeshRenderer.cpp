/*
 * Computes the world box of a skinned mesh from a local box carried by the root bone.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/GameObject.h"

namespace quarry {

Bounds SkinnedMeshRenderer::bounds() const {
    Bounds local = localBounds;
    // Zero extents on all axes count as "no box set".
    if (local.extents == Vector3::zero() && sharedMesh) local = sharedMesh->bounds();
    const Transform* root = rootBone.get();
    if (!root) return WorldBounds(local);
    Vector3 lo = local.min(), hi = local.max();
    // Starts as the single point of corner 0, which is why the loop begins at 1.
    Bounds out(root->TransformPoint(lo), Vector3::zero());
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(root->TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    return out;
}

}  // namespace quarry
