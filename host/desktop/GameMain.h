#pragma once

#include <string>
#include <vector>

// The game's whole run on the SDL host, shared by the desktop's main() and the phone's entry
// (host/phone/): the command line (the desktop's, or the launch arguments a phone activity
// passes), the host loop, the application object and the runner's extras (--autoplay, --demo).
// Returns the process exit code.
//
// `hostBridge` says who answers the host class's static calls: the desktop's stand-in phone,
// or the bridge the platform installed already (the phone's JNI bridge), which is kept.
enum class HostBridge { DesktopStandIn, AlreadyInstalled };
int runGame(const std::vector<std::string>& args, HostBridge hostBridge);
