#pragma once
// What the player did in the current hunt: rounds fired, animals hit and the points those
// hits scored. The rifle counts its shots, the scoring counts its hits; the HUD reads them
// for the hit marker and the end panels. Cleared when a hunt's HUD starts.
#include "platform/core/Statics.h"

namespace quarry {

struct HuntTally {
    static inline int shots = 0;
    static inline int hits = 0;
    static inline int points = 0;

    static void Clear() { shots = hits = points = 0; }
    static void Shot() { ++shots; }
    static void Hit(int scored) {
        ++hits;
        points += scored;
    }

    QUARRY_STATICS_RESET(HuntTally, [] { Clear(); });
};

}  // namespace quarry
