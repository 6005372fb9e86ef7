#pragma once
// The hunting rifle: fires, cycles the bolt, reloads, zooms, draws the crosshair, and
// turns the shot at the last animal into the kill shot.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace quarry {

class Gun final : public Component {
public:
    // ----- shared by the hunt; survive scene loads -----
    /// A kill shot is in flight; the slow-motion clock runs.
    static inline bool isSlowMoTrue = false;
    /// The action camera has finished; the slow-motion clock is suspended.
    static inline bool EndSlowMobullet = false;
    /// The collider object of the animal part under the crosshair at the last probe that hit one.
    static inline Ref<GameObject> Animal;
    /// The aim probe is on an animal.
    static inline bool outlineMatBool = false;
    /// The crosshair may be drawn.
    static inline bool showCrosshairImg = false;
    /// Look sensitivity multiplier while zoomed.
    static inline float MouseSensitiveZoom = 0.5f;

    QUARRY_STATICS_RESET(Gun, [] { isSlowMoTrue = false; EndSlowMobullet = false; Animal.reset(); outlineMatBool = false; showCrosshairImg = false; MouseSensitiveZoom = 0.5f; });
};

}  // namespace quarry
