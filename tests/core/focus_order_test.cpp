// Tab and Shift+Tab through a window's controls, as both platforms move the
// focus.
#include "ui/live_window.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillora::ui {
namespace {

// Listed out of Tab order, with a label between that takes no focus.
constexpr ControlDescription mixed[] = {
    label("Label1", 0, 0, 100, 100, "a label", TabIndex{1}),
    button("Last", 0, 0, 100, 100, "Last", TabIndex{4}),
    button("First", 0, 0, 100, 100, "First", TabIndex{0}),
    ole("Middle", 0, 0, 100, 100, TabIndex{2}),
};
// By tab index the order is First (0), Middle (2), Last (4). The label holds index 1 and nothing
// holds 3, so a step has to pass over gaps as well as labels.
constexpr WindowDescription mixedWindow{"Mixed", "Mixed", 0, 0, 2000, 2000, black, {}, mixed, {}};

// The label comes first in both listing and tab index, so the one control that takes focus is
// neither at position 0 nor at index 0.
constexpr ControlDescription single[] = {
    label("Label1", 0, 0, 100, 100, "a label", TabIndex{0}),
    ole("Only", 0, 0, 100, 100, TabIndex{3}),
};
constexpr WindowDescription singleWindow{"Single", "Single", 0,  0,      2000,
                                         2000,     black,    {}, single, {}};

// With only a label there is nothing to focus, and the expected answer is nullopt.
constexpr ControlDescription none[] = {label("Label1", 0, 0, 100, 100, "a label", TabIndex{0})};
constexpr WindowDescription noneWindow{"None", "None", 0, 0, 2000, 2000, black, {}, none, {}};

TEST(FocusOrder, TabAndShiftTabMoveRoundTheOrder) {
    // Positions in the control arrays, not tab indices: first is 2 because First is listed third.
    // Only belongs to the single window; label is 0 in each of them.
    constexpr std::size_t label = 0, last = 1, first = 2, middle = 3, only = 1;
    const struct {
        const char* name;
        const WindowDescription& window;
        // Empty when the window itself has the focus and no control does.
        std::optional<std::size_t> from;
        bool backwards;
        std::optional<std::size_t> to;
    } cases[] = {
        {"Tab to the next", mixedWindow, first, false, middle},
        {"Tab past an earlier listed control", mixedWindow, middle, false, last},
        {"Tab from the last wraps to the first", mixedWindow, last, false, first},
        {"Shift+Tab to the one before", mixedWindow, last, true, middle},
        {"Shift+Tab from the first wraps to the last", mixedWindow, first, true, last},
        {"Tab from the window itself", mixedWindow, std::nullopt, false, first},
        {"Shift+Tab from the window itself", mixedWindow, std::nullopt, true, last},
        {"Tab from a control that takes no focus", mixedWindow, label, false, first},
        {"Shift+Tab from a control that takes no focus", mixedWindow, label, true, last},
        {"Tab from a control the window does not have", mixedWindow, 99, false, first},
        {"Tab keeps a single control", singleWindow, only, false, only},
        {"Shift+Tab keeps a single control", singleWindow, only, true, only},
        {"Shift+Tab from the window to its single control", singleWindow, std::nullopt, true, only},
        {"nowhere to go without controls", noneWindow, std::nullopt, false, std::nullopt},
        {"nowhere to go backwards either", noneWindow, label, true, std::nullopt},
    };
    // A start that is not in the order restarts it at one end instead of going on from its own
    // index. The label has index 1, yet Tab leads to First rather than Middle, and Shift+Tab to
    // Last rather than First.
    for (const auto& c : cases)
        EXPECT_EQ(nextInFocusOrder(c.window, c.from, c.backwards), c.to) << c.name;
}

} // namespace
} // namespace quillora::ui
