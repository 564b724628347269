#pragma once

#include <optional>
#include <string>

namespace quillora::xdg {

// Whether this session has a bus to ask: an address in the environment, or
// the user's bus socket. Without either the bus library would start a bus
// of its own, which leaves files in the home folder.
bool haveSessionBus();

// Grants the application `appId` read access to the file `path` through the
// document portal on the session bus: not persistent, so nothing is kept
// once the portal ends. Gives the path of the file inside the portal's
// mount, which the application's sandbox sees at the same place, or nothing
// on any failure. Each call to the bus waits `busCallMs` at most, blocking
// the calling thread: call it away from the user-interface thread.
std::optional<std::string> exportToPortal(const std::string& path, const std::string& appId,
                                          int busCallMs);

} // namespace quillora::xdg
