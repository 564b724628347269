#pragma once

#include <functional>
#include <optional>

namespace quillora::xdg {

// GNOME's high-contrast setting (org.gnome.desktop.a11y.interface
// high-contrast), read where the desktop is GNOME and GIO is loaded already:
// the toolkit's GTK theme loads it at start there, and nothing is loaded for
// the setting alone. `changed` is called from GLib's main loop, which the
// toolkit runs on the program's one thread, whenever the setting changes.
class GnomeContrast {
  public:
    explicit GnomeContrast(std::function<void()> changed);
    ~GnomeContrast();
    GnomeContrast(const GnomeContrast&) = delete;
    GnomeContrast& operator=(const GnomeContrast&) = delete;

    // The setting, or nullopt where it is not read.
    std::optional<bool> highContrast() const { return highContrast_; }

  private:
    static void settingChanged(void* settings, const char* key, void* self);

    std::function<void()> changed_;
    std::optional<bool> highContrast_;
    void* settings_ = nullptr; // a GSettings
    unsigned long handler_ = 0;
};

} // namespace quillora::xdg
