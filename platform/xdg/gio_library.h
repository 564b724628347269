#pragma once

// GIO's and GObject's declarations only: the program does not link them.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <memory>

namespace quillora::xdg {

// The functions of GIO and GObject that the page services and the desktop's
// contrast setting call, by name.
#define QUILLORA_GIO_FUNCTIONS(F)                                                                  \
    F(g_object_ref)                                                                                \
    F(g_object_unref)                                                                              \
    F(g_type_check_instance_is_a)                                                                  \
    F(g_app_info_equal)                                                                            \
    F(g_app_info_get_all_for_type)                                                                 \
    F(g_app_info_get_default_for_type)                                                             \
    F(g_app_info_get_id)                                                                           \
    F(g_app_info_get_recommended_for_type)                                                         \
    F(g_app_info_get_supported_types)                                                              \
    F(g_app_launch_context_new)                                                                    \
    F(g_app_launch_context_setenv)                                                                 \
    F(g_app_launch_context_unsetenv)                                                               \
    F(g_desktop_app_info_get_is_hidden)                                                            \
    F(g_desktop_app_info_get_type)                                                                 \
    F(g_desktop_app_info_new)                                                                      \
    F(g_desktop_app_info_get_string)                                                               \
    F(g_desktop_app_info_launch_uris_as_manager)                                                   \
    F(g_bus_get_sync)                                                                              \
    F(g_dbus_connection_call_sync)                                                                 \
    F(g_dbus_connection_call_with_unix_fd_list_sync)                                               \
    F(g_dbus_connection_get_capabilities)                                                          \
    F(g_unix_fd_list_new_from_array)                                                               \
    F(g_settings_schema_source_get_default)                                                        \
    F(g_settings_schema_source_lookup)                                                             \
    F(g_settings_schema_has_key)                                                                   \
    F(g_settings_schema_unref)                                                                     \
    F(g_settings_new)                                                                              \
    F(g_settings_get_boolean)                                                                      \
    F(g_signal_connect_data)                                                                       \
    F(g_signal_handler_disconnect)

// (g_object_ref is also a macro of GObject's: call it as (gio()->g_object_ref)(x).)
//
// GIO with GObject and GModule under it, loaded by soname the first time a
// page is asked for and never unloaded: the welcome window needs none of
// them, and they bring a dozen more libraries along. GLib itself is linked
// (the toolkit links it anyway). Every call into GIO or GObject goes
// through here, GObject's checked casts and g_object_unref included.
struct GioLibrary {
#define QUILLORA_GIO_FIELD(name) decltype(&::name) name = nullptr;
    QUILLORA_GIO_FUNCTIONS(QUILLORA_GIO_FIELD)
#undef QUILLORA_GIO_FIELD

    // GObject's G_IS_DESKTOP_APP_INFO.
    bool isDesktopAppInfo(GAppInfo* info) const {
        return info && g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(info),
                                                  g_desktop_app_info_get_type());
    }
};

// Loads GIO on the first call, from any thread; nothing, on this and every
// later call, when it or one of its functions is missing.
const GioLibrary* gio();

// The same where something else has loaded GIO already (the toolkit's GTK
// theme does at start on GNOME); null, loading nothing, where none has.
const GioLibrary* gioIfLoaded();

// A GObject owned: unreferenced through the loaded GObject.
template <typename T> struct GObjectDeleter {
    void operator()(T* object) const { gio()->g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

} // namespace quillora::xdg
