/*
 * Registers the renderer with the render system on Awake, manages its material slots and grows
 * world boxes from local ones. ownsFirst_ says whether slot 0 is private to this renderer: the
 * shared setters clear it, while SetMaterial and material() set it.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace quarry {

void Renderer::Awake() { RenderSystem::Get().Register(*this); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsFirst_ = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
    ownsFirst_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    // A true flag implies that slot 0 exists, so the index at the end is in range.
    if (!ownsFirst_) {
        auto shared = sharedMaterial();
        auto own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        if (shared) own->name = shared->name + " (Instance)";
        SetSharedMaterial(std::move(own));
        ownsFirst_ = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Has to follow the call above, which clears the flag; otherwise the next material() would
    // copy `m`.
    ownsFirst_ = true;
}

Bounds Renderer::WorldBounds(const Bounds& local) const {
    const Transform& t = transform();
    Vector3 lo = local.min(), hi = local.max();
    Bounds out(t.TransformPoint(lo), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        // The bits of i pick the corner: 5 (binary 101) gives hi.x, lo.y, hi.z. A rotation can
        // push any corner outermost, so all eight count.
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(t.TransformPoint(corner));
    }
    return out;
}

}  // namespace quarry
