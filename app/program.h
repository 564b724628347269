#pragma once

#include "app/events.h"
#include "app/form_table.h"
#include "app/page_services.h"
#include "app/window_system.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace quillora::app {

// The program as a platform sees it: the window table and the rule for the
// example pages, behind the one sink that every user action is reported to.
class Program : public WindowEvents {
  public:
    Program(std::span<const WindowEntry> windows, WindowSystem& windowSystem,
            PageServices& services);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    FormTable& table() { return table_; }
    const FormTable& table() const { return table_; }

    // Start-up: shows the welcome window.
    void start() { table_.start(); }

    // Clicks and close commands go to the window table.
    void click(std::string_view window, std::string_view control) override;
    void closeCommand(std::string_view window) override;

    // Writes the object's page and hands it to the desktop, but only if it
    // was written; if it was not, the object tells why at once, the same way
    // as a failed open (the desktop hears of it after every failure). If no
    // application could open it, the object tells where
    // the page was saved, for as long as that window stays open, and the
    // desktop hears of it after every failed open; a later successful open
    // takes the notice away again. Ignored once the program
    // has ended, for a window that is not open, and for a control that is
    // not an example object.
    void openExample(std::string_view window, std::size_t control,
                     std::shared_ptr<PendingActivation> activation = nullptr) override;

  private:
    void opened(const ui::WindowDescription& window, unsigned long long instance,
                std::size_t control, const ui::PathText& path, bool success);

    FormTable table_;
    WindowSystem& windowSystem_;
    PageServices& services_;
    // Answers of the desktop that arrive after the program is gone are
    // dropped: they hold only a weak reference to this.
    std::shared_ptr<Program*> self_;
};

// The notice an example object shows when its page was saved at `path` but
// nothing could open it: where the page is, and how to see it anyway, in the
// page's own words.
ui::PathText pageNotice(const ui::ExamplePage& page, const ui::PathText& path);

// The notice an example object shows when its page could not be written:
// that it was not saved, and why, in the page's own words.
ui::PathText pageNotSavedNotice(const ui::ExamplePage& page, ui::PageWriteFailure why);

} // namespace quillora::app
