#pragma once

#include "platform/win32/system_library.h"

namespace quillora::win32 {

// The calling thread in a single-threaded apartment for as long as this
// lives. ole32 is loaded then, not at start-up. joined() is false where the
// thread could not join (COM may still serve it, as in a thread that is in
// a multi-threaded apartment already).
class ThreadApartment {
  public:
    ThreadApartment();
    ~ThreadApartment();
    ThreadApartment(const ThreadApartment&) = delete;
    ThreadApartment& operator=(const ThreadApartment&) = delete;
    bool joined() const { return joined_; }

  private:
    SystemLibrary com_{L"ole32.dll"};
    void(WINAPI* uninitialize_)() = nullptr;
    bool joined_ = false;
};

// Joins the window thread to its apartment the first time any part of this
// layer needs COM there (the accessibility objects), and leaves it when the
// program ends; whether it joined.
bool joinComApartment();

} // namespace quillora::win32
