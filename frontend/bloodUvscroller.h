#pragma once
// A blood decal that scrolls its texture in fixed steps of game time (at most one step a
// frame, whatever the frame rate) and removes itself once the offset has run a full width.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class Renderer;

class bloodUvscroller final : public Component {
public:
    /// Seconds per step.
    float Animtime = 0.03f;
    /// Offset added per step.
    Vector2 UVoffsetrate{0, 0};
    /// Texture properties that receive the offset.
    std::string colorname = "_MainTex", normalname = "_BumpMap";
    Vector2 UVoffset{0, 0};
    /// The renderer of this object (found when left empty).
    Ref<Renderer> rend;
    /// Game time of the next step.
    float nextstep = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace quarry
