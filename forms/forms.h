#pragma once

#include "app/form_table.h"
#include "ui/description.h"

#include <span>

namespace quillora::forms {

// The eight windows of the program.
extern const ui::WindowDescription form1;        // welcome window
extern const ui::WindowDescription form2;        // lesson menu
extern const ui::WindowDescription introduction; // the six lesson windows
extern const ui::WindowDescription starting;
extern const ui::WindowDescription continuing;
extern const ui::WindowDescription links;
extern const ui::WindowDescription text;
extern const ui::WindowDescription optimize;

extern const app::WindowEntry form1Entry;
extern const app::WindowEntry form2Entry;

// Every window with its handlers; the welcome window, which start-up shows,
// comes first.
std::span<const app::WindowEntry> programWindows();

} // namespace quillora::forms
