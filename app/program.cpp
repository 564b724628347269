#include "app/program.h"

#include <utility>

namespace quillora::app {

Program::Program(std::span<const WindowEntry> windows, WindowSystem& windowSystem,
                 PageServices& services)
    : table_(windows, windowSystem), windowSystem_(windowSystem), services_(services),
      self_(std::make_shared<Program*>(this)) {}

Program::~Program() = default;

void Program::click(std::string_view window, std::string_view control) {
    table_.click(window, control);
}

void Program::closeCommand(std::string_view window) { table_.closeCommand(window); }

void Program::openExample(std::string_view window, std::size_t control,
                          std::shared_ptr<PendingActivation> activation) {
    ui::LiveWindow* live = table_.ended() ? nullptr : table_.live(window);
    if (!live)
        return;
    const ui::WindowDescription& description = live->description();
    if (control >= description.controls.size() || !description.controls[control].example)
        return;
    const ui::ExamplePage& page = *description.controls[control].example;
    const ui::PageWrite written = services_.writePage(page);
    if (!written) {
        // Nothing to open: the user hears why, as after a failed open.
        live->setNotice(control, pageNotSavedNotice(page, written.failure()));
        windowSystem_.noticeChanged(*live, control);
        return;
    }
    const unsigned long long instance = live->instance();
    const std::weak_ptr<Program*> self = self_;
    services_.openPage(
        written.path(), std::move(activation),
        [self, &description, instance, control, path = written.path()](bool success) {
            if (const std::shared_ptr<Program*> program = self.lock())
                (*program)->opened(description, instance, control, path, success);
        });
}

void Program::opened(const ui::WindowDescription& window, unsigned long long instance,
                     std::size_t control, const ui::PathText& path, bool success) {
    // The answer belongs to the window that asked: if that window was closed
    // in the meantime, even if it was opened again since, it is dropped.
    ui::LiveWindow* live = table_.ended() ? nullptr : table_.live(window.name);
    if (!live || live->instance() != instance)
        return;
    // Every failure is told again, even with the same text: the user has
    // just asked again and looks for an answer. A success takes the notice
    // away once.
    ui::PathText notice =
        success ? ui::PathText() : pageNotice(*window.controls[control].example, path);
    if (success && live->notice(control).empty())
        return;
    live->setNotice(control, std::move(notice));
    windowSystem_.noticeChanged(*live, control);
}

ui::PathText pageNotice(const ui::ExamplePage& page, const ui::PathText& path) {
    std::string text(page.noticeBeforePath);
    text += path.bytes();
    text += page.noticeAfterPath;
    return ui::PathText(std::move(text));
}

ui::PathText pageNotSavedNotice(const ui::ExamplePage& page, ui::PageWriteFailure why) {
    std::string text(page.notSaved);
    const auto reason = static_cast<std::size_t>(why);
    if (page.notSavedReasons != nullptr && reason < page.notSavedReasons->size())
        text += (*page.notSavedReasons)[reason];
    text += page.notSavedEnd;
    return ui::PathText(std::move(text));
}

} // namespace quillora::app
