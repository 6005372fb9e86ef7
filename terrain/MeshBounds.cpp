#include "terrain/MeshBounds.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Geometry.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"

namespace quarry {
namespace {

// Setting a mesh's bounds by hand needs Mesh::SetBounds; a mesh type without it keeps
// the bounds it computes from its vertices.
template <typename M>
bool ApplyBounds(M& mesh, const Bounds& bounds) {
    if constexpr (requires { mesh.SetBounds(bounds); }) {
        mesh.SetBounds(bounds);
        return true;
    } else {
        return false;
    }
}

std::string VectorText(Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

void MeshBounds::Start() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->mesh) return;
    Vector3 scale = transform().lossyScale();
    Vector3 size(10.0f * scale.x, 4800.0f, 10.0f * scale.z);
    if (!ApplyBounds(*filter->mesh, Bounds(Vector3::zero(), size))) {
        Debug::LogWarning(Concat("MeshBounds on '", gameObject().name, "': the mesh cannot take fixed bounds"));
        return;
    }
    Debug::Log(gameObject().name + " new bounds " + VectorText(size));
}

}  // namespace quarry
