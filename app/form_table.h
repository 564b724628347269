#pragma once

#include "app/closed_windows.h"
#include "app/window_system.h"
#include "ui/description.h"
#include "ui/live_window.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quillora::app {

class FormTable;

// What a handler can do, always on behalf of its own window: show a window by
// name, unload its own window (as its last step), end the program, or change
// a caption in its own window.
class HandlerContext {
  public:
    void show(std::string_view window);
    void unloadSelf();
    void end();
    void setCaption(std::string_view control, ui::Caption text);

  private:
    friend class FormTable;
    HandlerContext(FormTable& table, ui::LiveWindow& self) : table_(table), self_(self) {}
    FormTable& table_;
    ui::LiveWindow& self_;
};

using Handler = void (*)(HandlerContext&);

// A handler joined to the Click event of a control by the control's name.
struct HandlerBinding {
    std::string_view control;
    Handler click;
};

// One window of the program: its constant description and its handlers.
struct WindowEntry {
    const ui::WindowDescription* description;
    std::span<const HandlerBinding> handlers;
};

// The program's windows by name, each open at most once. It decides when the
// program ends: when the last window is unloaded, or at End.
class FormTable {
    friend class HandlerContext;

  public:
    FormTable(std::span<const WindowEntry> entries, WindowSystem& windowSystem);
    ~FormTable();
    FormTable(const FormTable&) = delete;
    FormTable& operator=(const FormTable&) = delete;

    // Start-up: shows the first window of the table, the welcome window.
    void start();

    // The three operations of handlers.
    void show(std::string_view window);
    void unload(std::string_view window);
    void end();

    // Events from the platform. Once the program has ended they are ignored.
    void click(std::string_view window, std::string_view control);
    void closeCommand(std::string_view window);

    bool ended() const { return ended_; }
    ui::LiveWindow* live(std::string_view window) const;
    std::vector<std::string_view> openWindows() const;

  private:
    struct Slot {
        const WindowEntry* entry;
        std::unique_ptr<ui::LiveWindow> live;
    };
    Slot* slot(std::string_view window);
    const Slot* slot(std::string_view window) const;
    void unload(Slot& s);

    std::vector<Slot> slots_;
    WindowSystem& windowSystem_;
    // A handler that unloads its own window still holds it until it returns.
    ClosedWindows<ui::LiveWindow> unloaded_;
    bool ended_ = false;
};

} // namespace quillora::app
