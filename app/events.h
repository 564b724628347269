#pragma once

#include "ui/focus_cue.h"

#include "app/activation_token.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace quillora::app {

// What a platform reports of the user's actions, by window and control name.
// The platform decides nothing about what an action means; the program does.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;

    // A button was pressed (by the pointer or a key) or a menu item chosen.
    virtual void click(std::string_view window, std::string_view control) = 0;

    // The close box, the window menu's Close or the desktop's shortcut.
    virtual void closeCommand(std::string_view window) = 0;

    // The example object at description index `control` of `window` asks to
    // open its page: a left double-click, a key that keyEffect() says opens
    // it, or the accessible Press action. `activation` is the desktop's
    // token for that input, asked for as it arrived; none where the window
    // system has no such tokens.
    virtual void openExample(std::string_view window, std::size_t control,
                             std::shared_ptr<PendingActivation> activation = nullptr) = 0;

    // The program's last input, which every window's focus cue follows: the
    // platform reports each key and pointer press in any of its windows and
    // asks it whether the focused control shows the cue.
    ui::FocusCueRule& focusCue() { return focusCue_; }
    const ui::FocusCueRule& focusCue() const { return focusCue_; }

  private:
    ui::FocusCueRule focusCue_;
};

// Events that go nowhere, for drawing windows that nobody uses: the
// screenshot command, and tests and benchmarks of the drawing alone.
class NoWindowEvents : public WindowEvents {
  public:
    void click(std::string_view, std::string_view) override {}
    void closeCommand(std::string_view) override {}
    void openExample(std::string_view, std::size_t, std::shared_ptr<PendingActivation>) override {}
};

} // namespace quillora::app
