// When a closed window is destroyed: at once outside an event, only at the
// end of the outermost event inside one.
#include "app/closed_windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillora {
namespace {

using Closed = app::ClosedWindows<struct Window>;

struct Window {
    Window(std::string n, std::vector<std::string>& log) : name(std::move(n)), destroyed(log) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    std::string name;
    std::vector<std::string>& destroyed;
    ~Window() { destroyed.push_back(name); }
};

TEST(ClosedWindows, OutsideAnEventAWindowGoesAtOnce) {
    std::vector<std::string> destroyed;
    Closed closed;
    closed.add(std::make_unique<Window>("a", destroyed));
    EXPECT_EQ(destroyed, std::vector<std::string>{"a"});
}

TEST(ClosedWindows, ANestedEventKeepsItsWindowsUntilTheOutermostEnds) {
    std::vector<std::string> destroyed;
    Closed closed;
    {
        const Closed::Event outer(closed);
        {
            const Closed::Event inner(closed);
            closed.add(std::make_unique<Window>("a", destroyed));
        }
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, std::vector<std::string>{"a"});
}

} // namespace
} // namespace quillora
