#pragma once
// Whether the device can reach the internet, as the platform reports it. Process-wide:
// the app sets it from the device (or a command-line setting), tests set it directly.
// The simulated ad networks fail their loads while it is NotReachable.
namespace quarry {

enum class NetworkReachability {
    NotReachable,           ///< no connection at all
    ReachableViaCarrier,    ///< a mobile data connection
    ReachableViaLocalArea,  ///< a local network (Wi-Fi, cable)
};

struct Connectivity {
    /// The current reachability; ReachableViaLocalArea until something says otherwise.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    static bool online() { return internetReachability() != NetworkReachability::NotReachable; }
};

const char* ToString(NetworkReachability reachability);

}  // namespace quarry
