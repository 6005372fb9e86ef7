/*
 * Keeps one process-wide reachability value that callers set and read, with a text name for each
 * state.
 */
#include "platform/services/Connectivity.h"

#include "platform/core/Statics.h"

namespace quarry {

namespace {
NetworkReachability g_reachability = NetworkReachability::ReachableViaLocalArea;
}  // namespace

// Has to match the initial value above, so that a reset gives the same state as a fresh start.
QUARRY_SHARED_STATICS(Connectivity, [] { g_reachability = NetworkReachability::ReachableViaLocalArea; });

NetworkReachability Connectivity::internetReachability() { return g_reachability; }

void Connectivity::SetInternetReachability(NetworkReachability reachability) { g_reachability = reachability; }

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrier: return "ReachableViaCarrier";
        case NetworkReachability::ReachableViaLocalArea: return "ReachableViaLocalArea";
    }
    // Reached by a number cast to the enum that matches no enumerator. Without a default label,
    // compilers can warn when a new state lacks its case.
    return "unknown";
}

}  // namespace quarry
