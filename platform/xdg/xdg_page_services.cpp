#include "platform/xdg/xdg_page_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillora::xdg {

namespace {

constexpr const char* activationToken = "XDG_ACTIVATION_TOKEN";
constexpr const char* startupId = "DESKTOP_STARTUP_ID";

const char* variableOf(app::ActivationToken::Protocol protocol) {
    return protocol == app::ActivationToken::Protocol::XdgActivation ? activationToken : startupId;
}

} // namespace

XdgPageServices::XdgPageServices(LaunchTokenSource tokens, HtmlOpener::Timing timing)
    : opener_(timing), tokens_(std::move(tokens)) {
    opener_.setEnvironmentSource([this] { return launchEnvironment(); });
}

ui::PageWrite XdgPageServices::writePage(const ui::ExamplePage& page) {
    ui::PageWrite path = writer_.write(page);
    if (!path && std::getenv("QUILLORA_DEBUG") != nullptr) {
        const int error = writer_.lastError();
        std::fprintf(stderr, "quillora: %.*s was not written: %s\n",
                     static_cast<int>(page.fileName.size()), page.fileName.data(),
                     error != 0 ? std::strerror(error) : "no usable temporary folder");
    }
    return path;
}

void XdgPageServices::openPage(const std::string& path, std::function<void(bool opened)> done) {
    opener_.open(
        path, done ? std::move(done) : [](bool) {});
}

LaunchEnvironment XdgPageServices::launchEnvironment() const {
    LaunchEnvironment environment;
    const char* inherited = std::getenv(activationToken);
    if (inherited != nullptr && *inherited == '\0') {
        environment.unset.emplace_back(activationToken);
    }
    if (!tokens_) {
        return environment;
    }
    if (std::optional<app::ActivationToken> token = tokens_(); token && !token->value.empty()) {
        environment.set.emplace_back(variableOf(token->protocol), std::move(token->value));
    }
    return environment;
}

} // namespace quillora::xdg
