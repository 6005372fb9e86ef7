#pragma once
// Pitch look on the recoil camera: tilts with "Mouse Y", adds an idle bob, the weapon
// kick of every shot or hit ("dorecoil") and a roll flick that alternates sides.
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"

namespace quarry {

class camerarotate final : public Component {
public:
    static void DeclareOperations(Operations<camerarotate>& ops) {
        ops.add("dorecoil", &camerarotate::dorecoil);
    }

    /// Degrees of pitch per unit of "Mouse Y"; rewritten every step.
    float sensitivityY = 6;
    /// Clamp of the accumulated pitch (degrees).
    float minimumY = -70;
    float maximumY = 70;
    /// Accumulated pitch in degrees (positive looks up).
    float rotationY = 0;
    float aimSens = 2;
    float normalSens = 6;
    /// Pointer released (toggled by Escape).
    bool stop = false;
    /// Kick added per step while the accumulated kick is below its bound.
    float offsetY = 0;
    float totalOffsetY = 0;
    /// Recovery (degrees/s) and the seconds before it resumes.
    float resetSpeed = 1;
    float resetDelay = 0;
    float maxKickback = 0;
    float smoothFactor = 2;
    Quaternion tRotation{0, 0, 0, 0};
    /// Amplitude of the idle bob; 0.005 when not aiming, 0 when aiming (rewritten every step).
    float idleSway = 0.01f;
    /// Camera roll in degrees; alternates between 0.5 and -0.5 on each recoil.
    float zkick = 0;
    Quaternion originalRotation;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// Kicks the view up by frame time x recoil x 20 degrees and flicks the roll.
    void dorecoil(float recoil);
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace quarry
