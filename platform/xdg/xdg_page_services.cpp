/*
 * Passes page writing to writer_ and opening to opener_, and works out the environment through
 * which an activation token reaches the started browser. The constructor hands launchEnvironment
 * to opener_ as its environment source; that function uses no object state, only the token and
 * this process's own variables.
 */
#include "platform/xdg/xdg_page_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quillora::xdg {

namespace {

constexpr const char* activationToken = "XDG_ACTIVATION_TOKEN";
constexpr const char* startupId = "DESKTOP_STARTUP_ID";

// GTK 3 and GLib's applications read a Wayland token from DESKTOP_STARTUP_ID
// only, as GLib's own launcher gives it to them; the others read
// XDG_ACTIVATION_TOKEN. A startup id of X11 has the one name.
std::vector<const char*> variablesOf(app::ActivationToken::Protocol protocol) {
    if (protocol == app::ActivationToken::Protocol::XdgActivation)
        return {activationToken, startupId};
    return {startupId};
}

} // namespace

XdgPageServices::XdgPageServices(HtmlOpener::Timing timing) : opener_(timing) {
    opener_.setEnvironmentSource(launchEnvironment);
}

ui::PageWrite XdgPageServices::writePage(const ui::ExamplePage& page) {
    ui::PageWrite path = writer_.write(page);
    if (!path && std::getenv("QUILLORA_DEBUG") != nullptr) {
        const int error = writer_.lastError();
        // The name is printed by its length, so it needs no closing null byte. An error of 0 gets
        // its own words because strerror(0) would describe a success.
        std::fprintf(stderr, "quillora: %.*s was not written: %s\n",
                     static_cast<int>(page.fileName.size()), page.fileName.bytes().data(),
                     error != 0 ? std::strerror(error) : "no usable temporary folder");
    }
    return path;
}

void XdgPageServices::openPage(const ui::PathText& path,
                               std::shared_ptr<app::PendingActivation> activation,
                               std::function<void(bool opened)> done) {
    // Calling an empty std::function throws, so a missing done becomes one that does nothing.
    opener_.open(
        path.bytes(), std::move(activation), done ? std::move(done) : [](bool) {});
}

LaunchEnvironment launchEnvironment(const std::optional<app::ActivationToken>& token) {
    LaunchEnvironment environment;
    const char* inherited = std::getenv(activationToken);
    if (inherited != nullptr && *inherited == '\0') {
        environment.unset.emplace_back(activationToken);
    }
    if (token && !token->value.empty()) {
        // After an empty inherited value, an XdgActivation token puts activationToken in both
        // unset and set; the token survives only if unset is applied first.
        for (const char* name : variablesOf(token->protocol))
            environment.set.emplace_back(name, token->value);
    }
    return environment;
}

} // namespace quillora::xdg
