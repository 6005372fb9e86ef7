#pragma once
// Template objects: a recipe that builds a fresh hierarchy each time it is cloned.
// Building fresh (rather than deep-copying a live object) means every reference in
// the clone points into the clone.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace quarry {

class GameObject;
class Transform;

struct Template {
    /// The clone's root is called this plus "(Clone)".
    std::string name;
    /// Fills the root: components, children, designer values.
    std::function<void(GameObject& root)> build;
};
using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(GameObject&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

/// Clones at a world position and rotation, optionally under a parent.
GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Clones at the origin (or at the parent's origin).
GameObject& Instantiate(const Template& t, Transform* parent = nullptr);

}  // namespace quarry
