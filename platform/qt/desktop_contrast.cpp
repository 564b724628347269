#include "platform/qt/desktop_contrast.h"

#include "platform/qt/paint_executor.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QWidget>

#include <dlfcn.h>

namespace quillora::qt {
namespace {

// The few GIO and GObject calls that read and watch one boolean setting,
// found in the libraries if they are loaded already; never loaded here.
struct GSettingsCalls {
    using Source = void*;
    void* (*sourceDefault)() = nullptr;
    void* (*lookup)(void*, const char*, int) = nullptr;
    int (*hasKey)(void*, const char*) = nullptr;
    void (*schemaUnref)(void*) = nullptr;
    void* (*settingsNew)(const char*) = nullptr;
    int (*getBoolean)(void*, const char*) = nullptr;
    unsigned long (*connect)(void*, const char*, void (*)(), void*, void*, int) = nullptr;

    static std::optional<GSettingsCalls> ifLoaded() {
        void* gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        void* gobject = dlopen("libgobject-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (!gio || !gobject)
            return std::nullopt;
        GSettingsCalls c;
        const auto find = [](void* library, auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            return call != nullptr;
        };
        if (find(gio, c.sourceDefault, "g_settings_schema_source_get_default") &&
            find(gio, c.lookup, "g_settings_schema_source_lookup") &&
            find(gio, c.hasKey, "g_settings_schema_has_key") &&
            find(gio, c.schemaUnref, "g_settings_schema_unref") &&
            find(gio, c.settingsNew, "g_settings_new") &&
            find(gio, c.getBoolean, "g_settings_get_boolean") &&
            find(gobject, c.connect, "g_signal_connect_data"))
            return c;
        return std::nullopt;
    }
};

constexpr char schemaId[] = "org.gnome.desktop.a11y.interface";
constexpr char key[] = "high-contrast";

bool onGnome() {
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP");
    for (const QByteArray& d : desktops.split(':'))
        if (d == "GNOME")
            return true;
    return false;
}

// Every widget paints anew, and those that take the toolkit's colours take
// them again.
void repaintAll() {
    if (!qApp)
        return;
    for (QWidget* w : QApplication::allWidgets()) {
        QEvent changed(QEvent::ApplicationPaletteChange);
        QApplication::sendEvent(w, &changed);
    }
}

struct Contrast {
    std::optional<bool> forTesting;
    std::optional<bool> gnome; // the setting, where it is read
    GSettingsCalls calls;
    void* settings = nullptr;

    static void settingChanged(void* settings, const char*, void* self) {
        auto& c = *static_cast<Contrast*>(self);
        c.gnome = c.calls.getBoolean(settings, key) != 0;
        repaintAll();
    }

    Contrast() {
        if (!onGnome())
            return;
        const std::optional<GSettingsCalls> found = GSettingsCalls::ifLoaded();
        void* source = found ? found->sourceDefault() : nullptr;
        void* schema = source ? found->lookup(source, schemaId, 1) : nullptr;
        if (!schema)
            return;
        const bool known = found->hasKey(schema, key) != 0;
        found->schemaUnref(schema);
        if (!known)
            return;
        calls = *found;
        // Kept for the whole run, so that its changes keep coming.
        settings = calls.settingsNew(schemaId);
        gnome = calls.getBoolean(settings, key) != 0;
        calls.connect(settings, "changed::high-contrast",
                      reinterpret_cast<void (*)()>(&Contrast::settingChanged), this, nullptr, 0);
    }
};

Contrast& contrast() {
    static Contrast c;
    return c;
}

ui::SystemColours paletteColours() {
    const QPalette p = QApplication::palette();
    ui::SystemColours c;
    c.window = toColour(p.color(QPalette::Window));
    c.windowText = toColour(p.color(QPalette::WindowText));
    c.buttonFace = toColour(p.color(QPalette::Button));
    c.buttonText = toColour(p.color(QPalette::ButtonText));
    c.highlight = toColour(p.color(QPalette::Highlight));
    return c;
}

} // namespace

ui::SystemColours desktopColours() {
    ui::SystemColours c = paletteColours();
    const Contrast& asked = contrast();
    if (asked.forTesting)
        c.highContrast = *asked.forTesting;
    else if (asked.gnome)
        c.highContrast = *asked.gnome;
    else
        c.highContrast = ui::isHighContrastScheme(c);
    return c;
}

void setHighContrastForTesting(std::optional<bool> asked) {
    contrast().forTesting = asked;
    repaintAll();
}

QPalette contrastPalette(const QPalette& own, ui::ColourUse background, ui::ColourUse text) {
    const ui::SystemColours desktop = desktopColours();
    if (!desktop.highContrast)
        return own;
    QPalette p = own;
    const QColor back = toQColor(ui::shownColour({}, background, desktop));
    const QColor fore = toQColor(ui::shownColour({}, text, desktop));
    const QColor chosen = toQColor(ui::shownColour({}, ui::ColourUse::MenuSelection, desktop));
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::ToolTipBase})
        p.setColor(role, back);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        p.setColor(role, fore);
    p.setColor(QPalette::Highlight, chosen);
    p.setColor(QPalette::HighlightedText, back);
    return p;
}

void applyContrastPalette(QWidget& widget, ui::ColourUse background, ui::ColourUse text) {
    if (!desktopColours().highContrast) {
        widget.setPalette(QPalette());
        return;
    }
    widget.setPalette(contrastPalette(QApplication::palette(&widget), background, text));
}

} // namespace quillora::qt
