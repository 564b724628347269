#pragma once

#include "ui/example_page.h"

namespace quillora::content {

// The example pages of the five lesson windows that carry an example object.
// Each is the home page as its lesson leaves it, kept byte for byte as it is
// written out: ASCII, CR LF line ends, no line break after the last "</HTML>".
extern const ui::ExamplePage startingPage;   // "homepage1.html"
extern const ui::ExamplePage continuingPage; // "homepage.html"
extern const ui::ExamplePage linksPage;      // "homepage.html"
extern const ui::ExamplePage textPage;       // "homepage.html"
extern const ui::ExamplePage optimizePage;   // "homepage.html"

} // namespace quillora::content
