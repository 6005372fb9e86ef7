#pragma once
// Trees painted on a terrain: the prototypes (which template to draw) and the instances.
#include "platform/core/Color.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"

namespace quarry {

struct TreePrototype {
    /// Required for saving: the file keeps the template's name only.
    TemplateRef prefab;
    float bendFactor = 0.0f;
};

struct TreeInstance {
    /// Position on the terrain, each component 0 to 1 of the terrain's size.
    Vector3 position;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    /// About the vertical axis, in radians.
    float rotation = 0.0f;
    Color32 color{255, 255, 255, 255};
    Color32 lightmapColor{255, 255, 255, 255};
    /// Index into the terrain's tree prototypes.
    int prototypeIndex = 0;

    bool operator==(const TreeInstance&) const = default;
};

}  // namespace quarry
