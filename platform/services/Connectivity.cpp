#include "platform/services/Connectivity.h"

#include "platform/core/Statics.h"

#if defined(__linux__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace quarry {

namespace {
NetworkReachability g_reachability = NetworkReachability::ReachableViaLocalArea;
}  // namespace

QUARRY_SHARED_STATICS(Connectivity, [] { g_reachability = NetworkReachability::ReachableViaLocalArea; });

NetworkReachability Connectivity::internetReachability() { return g_reachability; }

void Connectivity::SetInternetReachability(NetworkReachability reachability) { g_reachability = reachability; }

NetworkReachability Connectivity::DeviceReachability() {
#if defined(__linux__) || defined(__APPLE__)
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
#else
    return NetworkReachability::ReachableViaLocalArea;
#endif
}

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrier: return "ReachableViaCarrier";
        case NetworkReachability::ReachableViaLocalArea: return "ReachableViaLocalArea";
    }
    return "unknown";
}

}  // namespace quarry
