#include "platform/qt/desktop_contrast.h"

#include "platform/qt/paint_executor.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace quillora::qt {
namespace {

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
    std::function<std::optional<bool>()> desktop;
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
    const std::optional<bool> desktop = asked.desktop ? asked.desktop() : std::nullopt;
    if (asked.forTesting)
        c.highContrast = *asked.forTesting;
    else if (desktop)
        c.highContrast = *desktop;
    else
        c.highContrast = ui::isHighContrastScheme(c);
    return c;
}

void useDesktopContrastSetting(std::function<std::optional<bool>()> setting) {
    contrast().desktop = std::move(setting);
    repaintAll();
}

void desktopContrastChanged() { repaintAll(); }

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
