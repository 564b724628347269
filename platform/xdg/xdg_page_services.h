#pragma once

#include "app/activation_token.h"
#include "app/page_services.h"
#include "platform/posix/page_file.h"
#include "platform/xdg/html_opener.h"

#include <functional>
#include <optional>
#include <string>

namespace quillora::xdg {

// Where the token that lets the started browser take the focus comes from.
using LaunchTokenSource = std::function<std::optional<app::ActivationToken>()>;

// The example pages on a free desktop: written by the POSIX page writer into
// the user's private folder in the temporary folder, and opened by the
// desktop's default application for text/html (HtmlOpener). One object
// for the whole run, so that a folder the writer had to fall back to stays
// in use.
//
// The token source, when set, is asked just before each browser is started;
// a token it gives goes into that browser's environment: an xdg-activation
// token as XDG_ACTIVATION_TOKEN and as DESKTOP_STARTUP_ID (the same value),
// a startup id of X11 as DESKTOP_STARTUP_ID. An empty token is never passed on, nor an empty
// XDG_ACTIVATION_TOKEN of this process's own.
//
// With QUILLORA_DEBUG set in the environment, a page that could not be
// written is reported on standard error with the system's reason.
class XdgPageServices : public app::PageServices {
  public:
    explicit XdgPageServices(LaunchTokenSource tokens = {},
                             HtmlOpener::Timing timing = HtmlOpener::Timing{});

    void setLaunchTokenSource(LaunchTokenSource tokens) { tokens_ = std::move(tokens); }

    ui::PageWrite writePage(const ui::ExamplePage& page) override;
    void openPage(const std::string& path, std::function<void(bool opened)> done) override;

  private:
    LaunchEnvironment launchEnvironment() const;

    posix::PageWriter writer_;
    HtmlOpener opener_;
    LaunchTokenSource tokens_;
};

} // namespace quillora::xdg
