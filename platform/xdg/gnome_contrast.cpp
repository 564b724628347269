/*
 * Turns one GSettings key into an optional bool and a change callback. The constructor passes
 * three gates in turn, the desktop's name, a GIO already loaded and a schema with the key, and a
 * failure at one leaves highContrast_ empty and settings_ null. Otherwise the object owns the
 * GSettings until its destructor, and settingChanged refreshes the value.
 */
#include "platform/xdg/gnome_contrast.h"

#include "platform/xdg/gio_library.h"

#include <QByteArray>
#include <QList>

namespace quillora::xdg {
namespace {

constexpr char schemaId[] = "org.gnome.desktop.a11y.interface";
constexpr char key[] = "high-contrast";

bool onGnome() {
    // The variable is a colon-separated list and one whole entry must match: "ubuntu:GNOME"
    // passes, "GNOME-Classic" alone does not.
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return desktops.contains("GNOME");
}

// The settings of the schema where it is installed and has the key; GSettings
// ends the process for a schema it does not know, so it is looked up first.
GSettings* interfaceSettings(const GioLibrary& gio) {
    GSettingsSchemaSource* source = gio.g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? gio.g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (!schema)
        return nullptr;
    const bool known = gio.g_settings_schema_has_key(schema, key);
    gio.g_settings_schema_unref(schema);
    return known ? gio.g_settings_new(schemaId) : nullptr;
}

} // namespace

GnomeContrast::GnomeContrast(std::function<void()> changed) : changed_(std::move(changed)) {
    const GioLibrary* gio = onGnome() ? gioIfLoaded() : nullptr;
    GSettings* settings = gio ? interfaceSettings(*gio) : nullptr;
    if (!settings)
        return;
    settings_ = settings;
    highContrast_ = gio->g_settings_get_boolean(settings, key) != FALSE;
    handler_ = gio->g_signal_connect_data(settings, "changed::high-contrast",
                                          reinterpret_cast<GCallback>(&settingChanged), this,
                                          nullptr, GConnectFlags{});
}

GnomeContrast::~GnomeContrast() {
    // Null when the constructor stopped early; gio() may be null then too.
    if (!settings_)
        return;
    // The handler holds a bare `this`, so it goes before the reference, which others may share.
    gio()->g_signal_handler_disconnect(settings_, handler_);
    gio()->g_object_unref(settings_);
}

void GnomeContrast::settingChanged(void* settings, const char*, void* self) {
    auto& contrast = *static_cast<GnomeContrast*>(self);
    // Stored before the callback runs, so that highContrast() already gives the new value there.
    contrast.highContrast_ =
        gio()->g_settings_get_boolean(static_cast<GSettings*>(settings), key) != FALSE;
    if (contrast.changed_)
        contrast.changed_();
}

} // namespace quillora::xdg
