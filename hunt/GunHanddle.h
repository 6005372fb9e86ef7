#pragma once
// The rifle holder on the rig: owns the rig's list of guns and forwards the player's
// commands to the current one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class Camera;
class Gun;

class GunHanddle final : public Component {
public:
    static void DeclareOperations(Operations<GunHanddle>& ops) {
        ops.add("Shoot", &GunHanddle::Shoot);
        ops.add("Zoom", &GunHanddle::Zoom);
        ops.add("ZoomToggle", &GunHanddle::ZoomToggle);
        ops.add("Reload", &GunHanddle::Reload);
        ops.add("ZoomAdjust", &GunHanddle::ZoomAdjust);
        ops.add("HoldBreath", &GunHanddle::HoldBreath);
        ops.add("SwitchGun", static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun));
    }

    /// The rig's camera, handed to every gun as its rifle camera.
    Ref<Camera> FPScamera;
    /// The guns of the rig; every gun among the rig's children when left empty.
    std::vector<Ref<Gun>> Guns;
    int GunIndex = 0;
    Ref<Gun> CurrentGun;

    void Start() override;

    // Each does nothing without a current gun.
    void Shoot();
    void Zoom();
    void ZoomToggle();
    void Reload();
    void ZoomAdjust(int delta);
    void OffsetAdjust(Vector2 adj);
    /// Sets the breath-hold target of the current gun's player controller.
    void HoldBreath(int value);
    /// Makes the next gun of the list current, wrapping to the first.
    void SwitchGun();
    /// With the camera on: switches every gun off, then makes entry `index` current and
    /// switches it on (when the list has such an entry).
    void SwitchGun(int index);

private:
    bool cameraEnabled() const;
};

}  // namespace quarry
