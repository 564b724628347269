#pragma once

#include "ui/description.h"
#include "ui/path_text.h"
#include "ui/units.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::ui {

// The state of one open window that is not in its description: the captions
// that handlers have replaced and the notices shown on its controls. It is
// made from the description when the window is built and dies with the
// window, so a window built again starts afresh.
class LiveWindow {
  public:
    explicit LiveWindow(const WindowDescription& description);

    const WindowDescription& description() const { return *description_; }
    std::string_view name() const { return description_->name; }

    // The position of a control in the description, or nullopt if there is
    // no control of that name (and index, for an array element).
    std::optional<std::size_t> find(std::string_view name,
                                    std::optional<int> index = std::nullopt) const;

    Caption caption(std::size_t control) const;
    // Replaces a control's caption; returns false for an unknown control.
    bool setCaption(std::string_view name, Caption text, std::optional<int> index = std::nullopt);

    // A text shown quietly on a control, in place (for the example object:
    // its tooltip and accessible description); empty when there is none.
    // It quotes a path, so it is a path's text, not a caption.
    const PathText& notice(std::size_t control) const { return notices_[control]; }
    void setNotice(std::size_t control, PathText text) { notices_[control] = std::move(text); }

    // Bumped on every caption change, so a platform can tell a stale layout.
    unsigned revision() const { return revision_; }

    // Different for every live window made in this run, even where a new
    // one takes the memory of one that is gone, so a late answer can tell
    // whether the window it was meant for is still the one that is open.
    unsigned long long instance() const { return instance_; }

  private:
    const WindowDescription* description_;
    std::vector<std::optional<CaptionText>> captions_;
    std::vector<PathText> notices_;
    unsigned revision_ = 0;
    unsigned long long instance_;
};

// The controls that take the focus, in Tab order (ascending TabIndex).
std::vector<std::size_t> focusOrder(const WindowDescription& description);

// Where the focus goes when the window is built, if anywhere.
std::optional<std::size_t> initialFocus(const WindowDescription& description);

// Where Tab (or Shift+Tab, backwards) moves the focus from `current`: the
// next control in focus order, round from the last to the first and back.
// From no control, or one that takes no focus (the focus on the window
// itself), Tab goes to the first and Shift+Tab to the last. With a single
// control the focus stays on it, and with none there is nowhere to go.
std::optional<std::size_t> nextInFocusOrder(const WindowDescription& description,
                                            std::optional<std::size_t> current, bool backwards);

// A control's box in pixels at `dpi`; for a line, the rectangle its pixels
// cover. A line's BorderWidth is in pixels at any resolution.
Rect pixelBox(const ControlDescription& control, int dpi);

// The window's client rectangle in screen pixels at `dpi`.
Rect pixelBox(const WindowDescription& window, int dpi);

} // namespace quillora::ui
