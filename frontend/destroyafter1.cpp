/*
 * Schedules the object's removal once at start, with no per-frame work.
 */
#include "frontend/destroyafter1.h"

#include "platform/core/Engine.h"

namespace quarry {

void destroyafter1::Start() { Destroy(gameObject(), kLifetime); }

}  // namespace quarry
