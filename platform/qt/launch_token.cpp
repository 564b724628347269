#include "platform/qt/launch_token.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace quillora::qt {
namespace {

constexpr char appId[] = "org.example.Quillora";

// The objects of one token request, on an event queue of their own, so
// that waiting for the compositor's answer dispatches none of the toolkit's
// events.
struct TokenRequest {
    wl_event_queue* queue = nullptr;
    wl_display* wrapper = nullptr;
    wl_registry* registry = nullptr;
    xdg_activation_v1* activation = nullptr;
    xdg_activation_token_v1* token = nullptr;
    bool seat = false;
    std::optional<std::string> value;

    ~TokenRequest() {
        if (token)
            xdg_activation_token_v1_destroy(token);
        if (activation)
            xdg_activation_v1_destroy(activation);
        if (registry)
            wl_registry_destroy(registry);
        if (wrapper)
            wl_proxy_wrapper_destroy(wrapper);
        if (queue)
            wl_event_queue_destroy(queue);
    }
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* request = static_cast<TokenRequest*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        request->seat = true;
    if (!request->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        request->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void globalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener registryListener{global, globalRemove};

void done(void* data, xdg_activation_token_v1*, const char* token) {
    static_cast<TokenRequest*>(data)->value = std::string(token);
}

constexpr xdg_activation_token_v1_listener tokenListener{done};

std::optional<app::ActivationToken> waylandToken(QPlatformNativeInterface& native) {
    auto* display = static_cast<wl_display*>(
        native.nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
    if (!display)
        return std::nullopt;
    TokenRequest request;
    request.queue = wl_display_create_queue(display);
    request.wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!request.queue || !request.wrapper)
        return std::nullopt;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(request.wrapper), request.queue);
    request.registry = wl_display_get_registry(request.wrapper);
    wl_registry_add_listener(request.registry, &registryListener, &request);
    // A compositor may have no seat at all (weston's headless one): the
    // toolkit then has no input device, and asking it for the seat or the
    // serial would read through a null one.
    if (wl_display_roundtrip_queue(display, request.queue) < 0 || !request.activation ||
        !request.seat)
        return std::nullopt;
    auto* seat =
        static_cast<wl_seat*>(native.nativeResourceForIntegration(QByteArrayLiteral("wl_seat")));
    // The serial of the latest key press, click or touch on that seat.
    const auto serial = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(
        native.nativeResourceForIntegration(QByteArrayLiteral("serial"))));
    if (!seat || serial == 0)
        return std::nullopt;

    request.token = xdg_activation_v1_get_activation_token(request.activation);
    xdg_activation_token_v1_add_listener(request.token, &tokenListener, &request);
    xdg_activation_token_v1_set_serial(request.token, serial, seat);
    xdg_activation_token_v1_set_app_id(request.token, appId);
    if (QWindow* focused = QGuiApplication::focusWindow())
        if (auto* surface = static_cast<wl_surface*>(
                native.nativeResourceForWindow(QByteArrayLiteral("surface"), focused)))
            xdg_activation_token_v1_set_surface(request.token, surface);
    xdg_activation_token_v1_commit(request.token);
    // The compositor answers the commit before the roundtrip's own reply.
    if (wl_display_roundtrip_queue(display, request.queue) < 0 || !request.value ||
        request.value->empty())
        return std::nullopt;
    return app::ActivationToken{app::ActivationToken::Protocol::XdgActivation, *request.value};
}

// A startup id of the X11 startup notification protocol: unique for this
// program's run (`sequence` counts the launches) and ending in
// "_TIME<time>", the X server time of the input that asked for the launch.
std::string startupId(std::string_view host, long pid, unsigned sequence, std::uint32_t time) {
    // The id is one word: anything but letters, digits, '.' and '-' in the
    // host name would need quoting in the startup messages.
    std::string safeHost;
    for (const char c : host)
        safeHost += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    return "quillora-" + std::to_string(pid) + "-" + (safeHost.empty() ? "localhost" : safeHost) +
           "-" + std::to_string(sequence) + "_TIME" + std::to_string(time);
}

std::optional<app::ActivationToken> x11Token(QPlatformNativeInterface& native) {
    // The X server time of the latest key press or click that the program got.
    const auto time =
        static_cast<std::uint32_t>(reinterpret_cast<quintptr>(native.nativeResourceForScreen(
            QByteArrayLiteral("appusertime"), QGuiApplication::primaryScreen())));
    if (time == 0)
        return std::nullopt;
    static unsigned launches = 0;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    return app::ActivationToken{app::ActivationToken::Protocol::StartupNotification,
                                startupId(host, static_cast<long>(getpid()), ++launches, time)};
}

} // namespace

std::optional<app::ActivationToken> activationToken() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QPlatformNativeInterface* native = app ? app->platformNativeInterface() : nullptr;
    if (!native)
        return std::nullopt;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return waylandToken(*native);
    if (platform == QLatin1String("xcb"))
        return x11Token(*native);
    return std::nullopt;
}

} // namespace quillora::qt
