#pragma once
// Conversions between the engine's maths types and Bullet's (inside the physics layer only).
#include <LinearMath/btTransform.h>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace quarry::detail {

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBullet(Vector3 p, Quaternion q) { return btTransform(ToBullet(q), ToBullet(p)); }

}  // namespace quarry::detail
