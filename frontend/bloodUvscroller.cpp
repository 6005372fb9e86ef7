/*
 * Advances one offset in timed steps and writes it to both texture properties each frame while the
 * renderer is enabled.
 */
#include "frontend/bloodUvscroller.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace quarry {

void bloodUvscroller::Awake() {
    if (!rend) rend = Ref<Renderer>(GetComponent<Renderer>());
}

void bloodUvscroller::Update() {
    if (Time::time() > nextstep) {
        UVoffset += UVoffsetrate;
        // Counted from now, so steps missed in a long frame are not made up.
        nextstep = Time::time() + Animtime;
    }
    if (Renderer* r = rend.get(); r && r->enabled()) {
        // The renderer's own material: the offset stays on this decal.
        auto material = r->material();
        material->SetTextureOffset(colorname, UVoffset);
        material->SetTextureOffset(normalname, UVoffset);
    }
    // With an x rate of 0.25 the fourth step ends the decal.
    if (UVoffset.x >= 1.0f) Destroy(gameObject());
}

}  // namespace quarry
