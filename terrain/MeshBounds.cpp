/*
 * Overrides the mesh's bounds once at start and logs the new size if the mesh accepted it.
 */
#include "terrain/MeshBounds.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Geometry.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"

namespace quarry {
namespace {

std::string VectorText(Vector3 v) {
    // Very large floats can need more than 96 characters; snprintf then cuts the text short
    // instead of overrunning.
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

void MeshBounds::Start() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->mesh) return;
    Vector3 scale = transform().lossyScale();
    // World scale (3, 5, 2) gives (30, 4800, 20): height ignores the scale.
    Vector3 size(10.0f * scale.x, 4800.0f, 10.0f * scale.z);
    if (!filter->mesh->SetBounds(Bounds(Vector3::zero(), size))) return;
    Debug::Log(gameObject().name + " new bounds " + VectorText(size));
}

}  // namespace quarry
