#pragma once

#include "app/activation_token.h"

#include <cstdint>
#include <memory>

namespace quillora::qt {

// The compositor's xdg_activation_v1 on the toolkit's Wayland connection,
// through objects of the program's own on event queues of their own, so
// that nothing of it dispatches the toolkit's events and the window's
// thread never waits for the compositor.
class WaylandActivation {
  public:
    virtual ~WaylandActivation() = default;

    // Whether the compositor has an input seat and the activation protocol,
    // as far as its list of globals has come in. A compositor may have no
    // seat at all (weston's headless one): the toolkit then has no input
    // device, and must not be asked for the seat or an input's serial.
    virtual bool ready() = 0;

    // Asks for the token of the input with `serial` on the seat, for the
    // window whose wl_surface is `surface` (may be null): sends the request
    // and returns; the answer is waited for with wait(). Only when ready().
    virtual std::shared_ptr<app::PendingActivation> request(std::uint32_t serial,
                                                            void* surface) = 0;
};

} // namespace quillora::qt

// The module's one entry point: the activation of the toolkit's wl_display,
// whose list of globals it asks for now, on the window's thread, and reads
// later. Null when that cannot be done.
extern "C" quillora::qt::WaylandActivation* quillora_wayland_activation(void* display);
