#pragma once

#include "app/desktop.h"
#include "app/events.h"
#include "platform/qt/form_window.h"

#include <map>

namespace quillora::qt {

// Whether the desktop decides where windows go, whatever position the
// program asks for: true on Wayland.
bool placedByTheDesktop();

// The window table's platform on Qt Widgets: one FormWindow per live window,
// whose widgets report what the user does to the attached event sink.
class QtDesktop : public app::Desktop {
  public:
    QtDesktop() = default;
    ~QtDesktop() override;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    // The sink of the windows' events (the program); set once, before the
    // first window opens. Until then events go nowhere.
    void attach(app::WindowEvents& events) { events_ = &events; }

    FormWindow* window(std::string_view name) const;

    // app::Desktop
    void open(ui::LiveWindow& window, const ui::LiveWindow* shownBy) override;
    void raise(ui::LiveWindow& window) override;
    void captionChanged(ui::LiveWindow& window, std::size_t control) override;
    void noticeChanged(ui::LiveWindow& window, std::size_t control) override;
    void close(ui::LiveWindow& window) override;
    void quit() override;
    bool quitRequested() const { return quitRequested_; }

  private:
    app::NoWindowEvents nowhere_;
    app::WindowEvents* events_ = &nowhere_;
    std::map<const ui::LiveWindow*, FormWindow*> windows_;
    bool quitRequested_ = false;
};

} // namespace quillora::qt
