#pragma once
// Where the sniper rig keeps its parts: the scene builders place them so, and the
// managers find them by child index.

namespace quarry::rig {

/// Child 2 of the rig is the camera holder.
constexpr int kCameraHolderChild = 2;
/// Children of the camera holder: the scope camera and the gun.
constexpr int kScopeCameraChild = 0;
constexpr int kGunChild = 2;

}  // namespace quarry::rig
