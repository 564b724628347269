#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <map>
#include <string>

namespace quillora::win32 {

// Starts the desktop's application for a file with the shell's "open" verb,
// in an apartment of its own: true when an application was started. It
// returns once the application is started and never waits for it, but the
// shell may take its time (a slow drive, a DDE conversation, a handler that
// hangs), so it runs off the window thread.
bool shellOpen(const std::wstring& file);

// Runs each open on a thread of its own and gives its answer back on the
// window thread, by a message posted to a window of its own (a message-only
// window, made at the first open). An answer that comes after this is gone
// is dropped.
class ShellOpener {
  public:
    // What starts the application, on the opening thread; tests put in their own.
    using Open = bool (*)(const std::wstring& file);
    explicit ShellOpener(Open opener = shellOpen) : open_(opener) {}
    ~ShellOpener();
    ShellOpener(const ShellOpener&) = delete;
    ShellOpener& operator=(const ShellOpener&) = delete;

    // Calls done once, on this thread from its message loop, never within
    // this call.
    void open(std::wstring file, std::function<void(bool opened)> done);
    // Whether an answer is still to come.
    bool waiting() const { return !waiting_.empty(); }

  private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool makeWindow();
    void answered(UINT_PTR id, bool opened);

    Open open_;
    HWND answers_ = nullptr;
    std::map<UINT_PTR, std::function<void(bool)>> waiting_;
    UINT_PTR next_ = 1;
};

} // namespace quillora::win32
