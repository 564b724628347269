#include "platform/qt/wayland_activation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include <cerrno>
#include <poll.h>

namespace quillora::qt {
namespace {

constexpr char appId[] = "org.example.Quillora";

// One token request on an event queue of its own, whose answer is read and
// dispatched by the thread that waits for it.
class PendingToken : public app::PendingActivation {
  public:
    PendingToken(wl_display* display, xdg_activation_v1* activation) : display_(display) {
        queue_ = wl_display_create_queue(display);
        wrapper_ = static_cast<xdg_activation_v1*>(wl_proxy_create_wrapper(activation));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
        token_ = xdg_activation_v1_get_activation_token(wrapper_);
        xdg_activation_token_v1_add_listener(token_, &listener, this);
    }
    ~PendingToken() override {
        xdg_activation_token_v1_destroy(token_);
        wl_proxy_wrapper_destroy(wrapper_);
        wl_event_queue_destroy(queue_);
    }
    PendingToken(const PendingToken&) = delete;
    PendingToken& operator=(const PendingToken&) = delete;

    void commit(std::uint32_t serial, wl_seat* seat, wl_surface* surface) {
        xdg_activation_token_v1_set_serial(token_, serial, seat);
        xdg_activation_token_v1_set_app_id(token_, appId);
        if (surface)
            xdg_activation_token_v1_set_surface(token_, surface);
        xdg_activation_token_v1_commit(token_);
        // Sent now; the toolkit's own flushes would send it soon anyway.
        wl_display_flush(display_);
    }

    std::optional<app::ActivationToken> wait(std::chrono::milliseconds limit) override {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!value_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readOnce(static_cast<int>(left.count())))
                break;
        }
        if (!value_ || value_->empty())
            return std::nullopt;
        return app::ActivationToken{app::ActivationToken::Protocol::XdgActivation, *value_};
    }

  private:
    // Reads what the compositor sent, with the toolkit's own reader beside
    // it as libwayland allows, and dispatches this request's queue; false on
    // a broken connection or when nothing came within `ms`.
    bool readOnce(int ms) {
        while (wl_display_prepare_read_queue(display_, queue_) != 0)
            if (wl_display_dispatch_queue_pending(display_, queue_) < 0)
                return false;
        if (value_) {
            wl_display_cancel_read(display_);
            return true;
        }
        wl_display_flush(display_);
        pollfd ready{wl_display_get_fd(display_), POLLIN, 0};
        int polled;
        while ((polled = ::poll(&ready, 1, ms)) < 0 && errno == EINTR) {
        }
        if (polled <= 0) {
            wl_display_cancel_read(display_);
            return false;
        }
        return wl_display_read_events(display_) == 0 &&
               wl_display_dispatch_queue_pending(display_, queue_) >= 0;
    }

    static void done(void* data, xdg_activation_token_v1*, const char* token) {
        static_cast<PendingToken*>(data)->value_ = std::string(token);
    }
    static constexpr xdg_activation_token_v1_listener listener{done};

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    xdg_activation_v1* wrapper_ = nullptr;
    xdg_activation_token_v1* token_ = nullptr;
    std::optional<std::string> value_;
};

// The globals, asked for once on a queue of the program's own; their
// announcements are read by the toolkit's reader and dispatched at the next
// input, without waiting.
class Activation : public WaylandActivation {
  public:
    explicit Activation(wl_display* display) : display_(display) {
        queue_ = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
        registry_ = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry_, &listener, this);
        wl_display_flush(display);
    }

    bool ready() override {
        wl_display_dispatch_queue_pending(display_, queue_);
        return seat_ && activation_;
    }

    std::shared_ptr<app::PendingActivation> request(std::uint32_t serial, void* surface) override {
        auto pending = std::make_shared<PendingToken>(display_, activation_);
        pending->commit(serial, seat_, static_cast<wl_surface*>(surface));
        return pending;
    }

  private:
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
        auto* self = static_cast<Activation*>(data);
        if (!self->activation_ && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
            self->activation_ = static_cast<xdg_activation_v1*>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        // The program's own binding of the seat: the same seat for the
        // compositor as the toolkit's, whose input serials it checks.
        if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
            self->seat_ =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}
    static constexpr wl_registry_listener listener{global, globalRemove};

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
};

} // namespace
} // namespace quillora::qt

extern "C" quillora::qt::WaylandActivation* quillora_wayland_activation(void* display) {
    if (!display)
        return nullptr;
    // Lives as long as the process: the toolkit's connection does too.
    return new quillora::qt::Activation(static_cast<wl_display*>(display));
}
