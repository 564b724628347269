#pragma once

#include "platform/win32/windows_api.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillora::win32 {

// Posted to an example object's window when an assistive tool presses it;
// the window opens its page as for Enter, once the tool's call has returned.
constexpr UINT pressExampleMessage = WM_APP + 1;

// The child of a window's client object that carries its announcements: an
// alert whose name is the last thing announced. It is not among the
// children a tool walks; it is reached through the event that announces it.
constexpr LONG announcementChild = 0x10000;

// One thing on a window as assistive tools get it.
struct AccessibleChild {
    std::size_t control = 0; // index in the window's description
    LONG role = 0;           // ROLE_SYSTEM_*
    std::wstring name;
    std::wstring description;
    RECT box{};            // in client coordinates
    HWND window = nullptr; // the child window of a windowed control, else null
    // A grouping's buttons, in reading order; they are its children, not
    // the window's.
    std::vector<AccessibleChild> members = {};
};

// What the accessible objects ask the window layer, anew at every call, so
// they always tell the window as it is now. Each says when the window is
// gone (a tool may hold an object longer than its window lives): false, or
// null.
struct AccessibleSource {
    // A top-level window's items, in reading order. They stay as they are
    // until the window changes: an object holds them only within one call.
    const std::vector<AccessibleChild>* (*items)(HWND form);
    // A windowed control's name and description.
    bool (*control)(HWND control, std::wstring& name, std::wstring& description);
    // What the window announced last.
    bool (*announcement)(HWND form, std::wstring& text);
    // What a screen reader says of the window besides its caption.
    bool (*description)(HWND form, std::wstring& text);
};

// The answers to WM_GETOBJECT; 0 for the objects the system's standard ones
// serve, and where the accessibility library cannot be loaded.
//
// A top-level window's client area: a dialog, as the system's own dialog
// boxes are, so a screen reader reads its texts when it becomes active.
// Its children are the window's items in reading order: painted labels as
// static texts and pictures as graphics (simple children, named and placed
// here), windowed controls as their own objects, and groupings as objects
// of their own whose children are their buttons.
LRESULT formAccessible(HWND form, WPARAM wParam, LPARAM lParam, const AccessibleSource& source);
// A push button: the standard button, named and described as the source
// says (the lesson menu's "." buttons take their lesson's name).
LRESULT buttonAccessible(HWND button, WPARAM wParam, LPARAM lParam, const AccessibleSource& source);
// An example object: the system's standard object for the window (box,
// state, focus) as a push button named and described as the source says,
// whose default action "Press" posts pressExampleMessage.
LRESULT exampleObjectAccessible(HWND example, WPARAM wParam, LPARAM lParam,
                                const AccessibleSource& source);

// Tells assistive tools that a child of a window's client object was
// renamed (a label's caption was replaced); `child` is its place in the
// reading order.
void notifyNameChange(HWND form, std::size_t child);
// Tells them that a windowed control's description changed.
void notifyDescriptionChange(HWND control);
// Announces the window's announcement as an alert.
void notifyAlert(HWND form);

} // namespace quillora::win32
