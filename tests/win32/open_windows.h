#pragma once

// The program's windows with clicks going to the window table, for tests
// that look at what the open windows answer Windows or a tool.
#include "tests/win32/live_windows.h"
#include "tests/win32/table_events.h"

#include <gtest/gtest.h>

namespace quillora::testing {

class OpenWindows : public ::testing::Test, protected LiveWindows {
  protected:
    OpenWindows() : LiveWindows(96), events_(table_) { windowSystem_.attach(events_); }

    // The welcome window's lesson button opens the lesson menu.
    void openLessonMenu() {
        table_.start();
        press("Form1", "Command2");
        ASSERT_NE(window("Form2"), nullptr);
    }

    TableEvents events_;
};

} // namespace quillora::testing
