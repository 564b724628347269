#pragma once

#include "app/activation_token.h"
#include "app/page_services.h"
#include "platform/posix/posix_page_file.h"
#include "platform/xdg/html_opener.h"

#include <functional>
#include <optional>
#include <string>

namespace quillora::xdg {

// The example pages on a free desktop: written by the POSIX page writer into
// the user's private folder in the temporary folder, and opened by the
// desktop's default application for text/html (HtmlOpener). One object
// for the whole run, so that a folder the writer had to fall back to stays
// in use.
//
// The token that comes with a request is waited for just before its browser
// is started, away from the window's thread, and goes into that browser's
// environment (launchEnvironment).
//
// With QUILLORA_DEBUG set in the environment, a page that could not be
// written is reported on standard error with the system's reason.
class XdgPageServices : public app::PageServices {
  public:
    explicit XdgPageServices(HtmlOpener::Timing timing = HtmlOpener::Timing{});

    ui::PageWrite writePage(const ui::ExamplePage& page) override;
    void openPage(const ui::PathText& path, std::shared_ptr<app::PendingActivation> activation,
                  std::function<void(bool opened)> done) override;

  private:
    posix::PageWriter writer_;
    HtmlOpener opener_;
};

// What a started browser's environment gets for `token`: an xdg-activation
// token as XDG_ACTIVATION_TOKEN and as DESKTOP_STARTUP_ID (the same value), a
// startup id of X11 as DESKTOP_STARTUP_ID. An empty token is never passed
// on, nor an empty XDG_ACTIVATION_TOKEN of this process's own.
LaunchEnvironment launchEnvironment(const std::optional<app::ActivationToken>& token);

} // namespace quillora::xdg
