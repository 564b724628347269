// The caption's type: what the compiler refuses to mix with it, and the
// live window's replaced captions, which outlive the texts they came from.
#include "forms/forms.h"
#include "tests/support/caption_print.h"
#include "ui/caption.h"
#include "ui/live_window.h"
#include "ui/path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace {

using quillora::ui::Caption;
using quillora::ui::CaptionText;
using quillora::ui::PathText;

// A path's text and a caption are in different encodings: neither becomes
// the other, and no string made at run time becomes a caption unsaid.
static_assert(!std::is_convertible_v<PathText, Caption>);
static_assert(!std::is_convertible_v<Caption, PathText>);
static_assert(!std::is_convertible_v<CaptionText, PathText>);
static_assert(!std::is_constructible_v<PathText, Caption>);
static_assert(!std::is_constructible_v<Caption, PathText>);
static_assert(!std::is_convertible_v<std::string, Caption>);
static_assert(!std::is_convertible_v<std::string_view, Caption>);
static_assert(!std::is_convertible_v<std::string, CaptionText>);
static_assert(!std::is_constructible_v<CaptionText, std::string>);
static_assert(!std::is_convertible_v<Caption, std::string_view>);
static_assert(!std::is_convertible_v<CaptionText, std::string>);
// A literal of a table row is a caption as it stands.
static_assert(std::is_convertible_v<const char (&)[4], Caption>);
static_assert(Caption("  Start ").trimmed() == Caption("Start"));

// A caption that a handler puts in place is kept by the window: the text it
// was made from may change or go.
TEST(Caption, ALiveWindowKeepsTheCaptionItWasGiven) {
    quillora::ui::LiveWindow form1(quillora::forms::form1);
    const std::size_t active = *form1.find("active");
    CaptionText text = Caption("short");
    text += Caption(" one");
    ASSERT_TRUE(form1.setCaption("active", text));
    text = Caption("other text");
    EXPECT_EQ(form1.caption(active).bytes(), "short one");
}

} // namespace
