#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace quillora::xdg {

// Whether this session has a bus to ask: an address in the environment, or
// the user's bus socket. Without either the bus library would start a bus
// of its own, which leaves files in the home folder.
bool haveSessionBus();

// Grants the application `appId` read access to the file `path` through the
// document portal on the session bus: not persistent, so nothing is kept
// once the portal ends. `then` gets, through `owner`'s event loop, the path
// of the file inside the portal's mount, which the application's sandbox
// sees at the same place, or nothing on any failure. Each call to the bus
// waits `busCallMs` at most.
void exportToPortal(QObject* owner, const std::string& path, const std::string& appId,
                    int busCallMs, std::function<void(std::optional<std::string>)> then);

} // namespace quillora::xdg
