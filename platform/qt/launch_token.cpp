#include "platform/qt/launch_token.h"

#include "platform/qt/wayland_activation.h"
#include "platform/qt/wayland_module.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace quillora::qt {
namespace {

WaylandActivation* wayland = nullptr;

QPlatformNativeInterface* nativeInterface() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? app->platformNativeInterface() : nullptr;
}

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

std::shared_ptr<app::PendingActivation> waylandActivation(QPlatformNativeInterface& native,
                                                          const QWidget& source) {
    // Only with a seat: the toolkit has no input device without one, and
    // asking it for the serial would read through a null one.
    if (!wayland || !wayland->ready())
        return nullptr;
    // The serial of the latest key press, click or touch on that seat.
    const auto serial = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(
        native.nativeResourceForIntegration(QByteArrayLiteral("serial"))));
    if (serial == 0)
        return nullptr;
    QWindow* window = source.window() ? source.window()->windowHandle() : nullptr;
    void* surface =
        window ? native.nativeResourceForWindow(QByteArrayLiteral("surface"), window) : nullptr;
    return wayland->request(serial, surface);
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

void prepareActivation() {
    QPlatformNativeInterface* native = nativeInterface();
    if (wayland || !native || !onWayland())
        return;
    void* display = native->nativeResourceForIntegration(QByteArrayLiteral("wl_display"));
    void* module = display ? loadWaylandModule() : nullptr;
    // Kept loaded: the activation it makes lives as long as the process.
    auto* entry = module ? reinterpret_cast<decltype(&quillora_wayland_activation)>(
                               ::dlsym(module, "quillora_wayland_activation"))
                         : nullptr;
    if (entry)
        wayland = entry(display);
}

std::shared_ptr<app::PendingActivation> activationForInput(const QWidget& source) {
    QPlatformNativeInterface* native = nativeInterface();
    if (!native)
        return nullptr;
    if (onWayland())
        return waylandActivation(*native, source);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_shared<app::ReadyActivation>(x11Token(*native));
    return nullptr;
}

} // namespace quillora::qt
