/*
 * Keeps a scene object's local placement and derives its world placement from the parent chain on
 * demand. Setters store local values and mark the whole subtree stale; world getters call
 * refreshWorld(), which recomputes stale caches from the nearest fresh ancestor down. World
 * setters convert into the parent's space and go through the local setters, so the finite checks
 * sit in one place. Parent and child links are kept in step by SetParent(), which also reports the
 * change to the engine.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {
namespace {
// A parent scaled to 0 on an axis has no inverse there, so the result is 0 instead of infinity or
// NaN. Dividing (4, 5, 6) by (2, 0, 1) gives (2, 0, 6).
float safeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
Vector3 divide(Vector3 a, Vector3 b) { return {safeDiv(a.x, b.x), safeDiv(a.y, b.y), safeDiv(a.z, b.z)}; }
}  // namespace

Transform::~Transform() = default;

const std::string& Transform::name() const { return owner_->name; }

// Recurses even into children that are already stale, because hasChanged and placementVersion_
// have to move on every change and not just on the first since the last read. The cost grows with
// the size of the subtree.
void Transform::markChanged() {
    hasChanged = true;
    worldStale_ = true;
    ++placementVersion_;
    for (Transform* c : children_) c->markChanged();
}

// Const because it touches just the mutable caches. With unrotated axes, a parent at (10, 0, 0)
// with scale 2 puts a child at local (1, 0, 0) at world (12, 0, 0).
void Transform::refreshWorld() const {
    if (!worldStale_) return;
    if (parent_) {
        // The parent's caches are read directly below, so they have to be fresh first.
        parent_->refreshWorld();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Scales multiply per axis, so the skew that a rotated child under an unevenly scaled
        // parent would have is not represented.
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldStale_ = false;
}

// A refused value leaves the old placement and the version number untouched. One NaN let through
// would spread to every descendant's world position.
void Transform::SetLocalPosition(Vector3 p) {
    if (!p.isFinite()) {
        Debug::LogError("transform of '" + owner_->name + "': refused a non-finite position");
        return;
    }
    localPosition_ = p;
    markChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    if (!q.isFinite()) {
        Debug::LogError("transform of '" + owner_->name + "': refused a non-finite rotation");
        return;
    }
    // Renormalising stops rounding errors from building up over many small Rotate() calls.
    localRotation_ = q.normalized();
    markChanged();
}

// Zero and negative scales are accepted; divide() deals with the zero case when a position is
// taken back into local space.
void Transform::SetLocalScale(Vector3 s) {
    if (!s.isFinite()) {
        Debug::LogError("transform of '" + owner_->name + "': refused a non-finite scale");
        return;
    }
    localScale_ = s;
    markChanged();
}

Vector3 Transform::position() const {
    refreshWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    refreshWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    refreshWorld();
    return worldScale_;
}

// Scale, then rotate, then move: the same order refreshWorld() uses to place a child.
Vector3 Transform::TransformPoint(Vector3 local) const {
    refreshWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Transform::TransformVector(Vector3 local) const { return rotation() * Vector3::Scale(lossyScale(), local); }

// Undoes TransformPoint() in reverse order: position, rotation, scale. On an axis with zero scale
// the answer is 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return divide(Quaternion::Inverse(rotation()) * (world - position()), lossyScale());
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// World rotation is parent * local, so local is inverse(parent) * world. Quaternion products do
// not commute, so the order matters.
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// A Self delta is turned by the rotation but not scaled: a delta of length 1 moves one world unit
// at any scale.
void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes, multiplying on the left about the
// world axes.
void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

// Moves the object along the circle and turns it by the same angle, so it keeps the same side
// towards the point. Half a turn about up round (1, 0, 0) takes (2, 0, 0) to the origin.
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so parenting to oneself is refused too. A cycle would make
    // markChanged(), refreshWorld() and root() run without end.
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) {
            Debug::LogError("cannot make '" + owner_->name + "' a child of its own descendant");
            return;
        }
    }
    // Read before the links change, since the getters follow parent_.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    // The object becomes the last sibling under its new parent.
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * r).normalized() : r;
        // World scale (2, 2, 2) under a parent scaled (4, 1, 1) becomes local (0.5, 2, 2).
        localScale_ = parent_ ? divide(s, parent_->lossyScale()) : s;
    }
    // Needed in both cases: with unchanged local values the new parent still gives a new world
    // placement.
    markChanged();
    owner_->engine().OnActiveChanged(*owner_);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

GameObject* ChildObject(GameObject* parent, int index) {
    if (!parent) return nullptr;
    Transform* t = parent->transform().GetChild(index);
    return t ? &t->gameObject() : nullptr;
}

// Each path part is matched against direct children, and the first match in sibling order is taken
// without going back. With two children named "Holder", "Holder/Scope" looks inside the first one
// alone. Objects being destroyed are skipped, and an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_->name == part && !c->owner_->destroying()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// An object counts as a child of itself here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed before the index is clamped, so the index counts positions among the other siblings:
    // moving A to 1 in A, B, C gives B, A, C.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // SetParent() erases from children_, which would invalidate a loop running over the member
    // itself.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace quarry
