#pragma once

#include "app/activation_token.h"
#include "ui/example_page.h"
#include "ui/page_write.h"

#include <functional>
#include <memory>
#include <string>

namespace quillora::app {

// What the program needs of the desktop to show an example page. Each
// platform implements it; main hands the implementation to the program.
class PageServices {
  public:
    virtual ~PageServices() = default;

    // Writes the page safely into the desktop's temporary folder. Gives the
    // full path as the desktop's opener takes it (UTF-8 on Windows, the file
    // system's bytes on POSIX), or, when the page was not written, why not.
    virtual ui::PageWrite writePage(const ui::ExamplePage& page) = 0;

    // Hands the written file to the desktop's default application without
    // waiting for it. Calls `done` exactly once, on the user-interface
    // thread, now or later, with whether an application could be started.
    // Must not block the user-interface thread for long.
    // `activation`, when there is one, lets the application come to the
    // front: the token of the input that asked for the page.
    virtual void openPage(const ui::PathText& path, std::shared_ptr<PendingActivation> activation,
                          std::function<void(bool opened)> done) = 0;
};

} // namespace quillora::app
