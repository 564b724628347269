#pragma once

// The six lessons as the window tables lay them out: which button of the
// lesson menu stands for which lesson window, and which page that window's
// example object opens. Tests and benchmarks take them from here rather than
// each writing them out again.
//
// The pairing comes from the layout, not from the handlers, so a handler
// that opens the wrong lesson still shows up in the navigation tests: the
// lesson menu's "." buttons that have a handler, in Tab order, belong to the
// lesson windows, in the order of the program's window table.
#include "app/form_table.h"
#include "forms/forms.h"
#include "ui/live_window.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quillora::testing {

struct Lesson {
    std::string_view button;             // the lesson menu's button
    const ui::WindowDescription* window; // the lesson window it opens
    const ui::ExamplePage* page;         // its example object's page; none for the introduction

    std::string_view name() const { return window->name; }
};

inline const std::vector<Lesson>& lessons() {
    static const std::vector<Lesson> all = [] {
        const app::WindowEntry& menu = forms::form2Entry;
        std::vector<std::string_view> buttons;
        for (std::size_t i : ui::focusOrder(*menu.description)) {
            const ui::ControlDescription& c = menu.description->controls[i];
            const bool handled =
                std::any_of(menu.handlers.begin(), menu.handlers.end(),
                            [&](const app::HandlerBinding& h) { return h.control == c.name; });
            if (c.kind == ui::Kind::CommandButton && c.caption == "." && handled)
                buttons.push_back(c.name);
        }
        std::vector<const ui::WindowDescription*> windows;
        for (const app::WindowEntry& e : forms::programWindows())
            if (e.description != forms::form1Entry.description && e.description != menu.description)
                windows.push_back(e.description);
        std::vector<Lesson> out;
        // A layout that pairs no longer gives no lessons, which every test
        // that uses them reports.
        if (buttons.size() != windows.size())
            return out;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const ui::ExamplePage* page = nullptr;
            for (const ui::ControlDescription& c : windows[i]->controls)
                if (c.kind == ui::Kind::OLE && c.example)
                    page = c.example;
            out.push_back({buttons[i], windows[i], page});
        }
        return out;
    }();
    return all;
}

// The lesson whose window has this name, or none.
inline const Lesson* lesson(std::string_view window) {
    for (const Lesson& l : lessons())
        if (l.name() == window)
            return &l;
    return nullptr;
}

// The lessons that have an example object.
inline std::vector<Lesson> lessonsWithPages() {
    std::vector<Lesson> out;
    for (const Lesson& l : lessons())
        if (l.page)
            out.push_back(l);
    return out;
}

} // namespace quillora::testing
