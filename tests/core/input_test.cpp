// The key and pointer rules that every platform asks.
#include "ui/input.h"

#include <gtest/gtest.h>

namespace quillora::ui {
namespace {

// Each row gives a control kind and a key press with the one effect expected. The press is filled
// by position: the key, then Ctrl, then whether the key is held down and repeating. {Key::Return,
// false, true} is thus a repeat without Ctrl, and swapping the two flags would still compile but
// test another rule.
TEST(InputRules, WhatAKeyDoesToTheFocusedControl) {
    const struct {
        const char* name;
        Kind kind;
        KeyPress press;
        KeyEffect effect;
    } cases[] = {
        {"Return presses a button", Kind::CommandButton, {Key::Return}, KeyEffect::Press},
        {"Enter presses a button", Kind::CommandButton, {Key::Enter}, KeyEffect::Press},
        {"Space presses a button", Kind::CommandButton, {Key::Space}, KeyEffect::Press},
        {"Return opens the example", Kind::OLE, {Key::Return}, KeyEffect::Open},
        {"Enter opens the example", Kind::OLE, {Key::Enter}, KeyEffect::Open},
        {"Space opens the example", Kind::OLE, {Key::Space}, KeyEffect::Open},
        {"a held key does not repeat",
         Kind::CommandButton,
         {Key::Return, false, true},
         KeyEffect::None},
        {"a held key does not reopen", Kind::OLE, {Key::Space, false, true}, KeyEffect::None},
        {"Ctrl+Return on a button", Kind::CommandButton, {Key::Return, true}, KeyEffect::None},
        {"Ctrl+Space on the example", Kind::OLE, {Key::Space, true}, KeyEffect::None},
        {"Tab moves the focus only", Kind::CommandButton, {Key::Tab}, KeyEffect::None},
        {"a letter does nothing", Kind::OLE, {Key::Other}, KeyEffect::None},
        {"a label takes no key", Kind::Label, {Key::Return}, KeyEffect::None},
    };
    // EXPECT_EQ lets the loop run on after a mismatch, so one run reports every wrong row, and the
    // row's name tells which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(keyEffect(c.kind, c.press), c.effect) << c.name;
}

// Both other buttons are checked, so a rule that merely excluded the right one would fail on
// Middle.
TEST(InputRules, OnlyTheLeftButtonOpens) {
    EXPECT_TRUE(doubleClickOpens(PointerButton::Left));
    EXPECT_FALSE(doubleClickOpens(PointerButton::Middle));
    EXPECT_FALSE(doubleClickOpens(PointerButton::Right));
}

} // namespace
} // namespace quillora::ui
