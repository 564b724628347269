#include "platform/qt/desktop_contrast.h"

#include "platform/qt/paint_executor.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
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

// Drops the colours worked out last when the toolkit's palette changes: a
// call of QApplication::setPalette, or a change of the desktop's theme that
// the toolkit follows by itself. Either sends ApplicationPaletteChange to
// the application before any widget gets it.
class PaletteWatch : public QObject {
  public:
    PaletteWatch(std::optional<ui::SystemColours>& kept, QObject* app) : QObject(app), kept_(kept) {
        app->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == parent())
            kept_.reset();
        return false;
    }

  private:
    std::optional<ui::SystemColours>& kept_;
};

// What decides the colours, and the colours as they were worked out last:
// every paint asks for them, and they change only with the palette or the
// setting.
struct Contrast {
    std::optional<bool> forTesting;
    std::function<std::optional<bool>()> desktop;
    std::optional<ui::SystemColours> kept;
    QPointer<PaletteWatch> watch;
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

ui::SystemColours workOutColours(const Contrast& asked) {
    ui::SystemColours c = paletteColours();
    std::optional<bool> desktop;
    if (!asked.forTesting && asked.desktop)
        desktop = asked.desktop();
    if (asked.forTesting)
        c.highContrast = *asked.forTesting;
    else if (desktop)
        c.highContrast = *desktop;
    else
        c.highContrast = ui::isHighContrastScheme(c);
    return c;
}

// The setting changed: the colours are worked out anew at the next paint.
void settingChanged() {
    contrast().kept.reset();
    repaintAll();
}

} // namespace

ui::SystemColours desktopColours() {
    Contrast& c = contrast();
    // Only once the toolkit runs: the colours come from its palette, and
    // are kept only while something tells when the palette changes.
    if (!qApp)
        return workOutColours(c);
    if (!c.watch) {
        c.kept.reset();
        c.watch = new PaletteWatch(c.kept, qApp);
    }
    if (!c.kept)
        c.kept = workOutColours(c);
    return *c.kept;
}

void useDesktopContrastSetting(std::function<std::optional<bool>()> setting) {
    contrast().desktop = std::move(setting);
    settingChanged();
}

void forgetDesktopContrastSetting() {
    contrast().desktop = nullptr;
    contrast().kept.reset();
}

void desktopContrastChanged() { settingChanged(); }

void setHighContrastForTesting(std::optional<bool> asked) {
    contrast().forTesting = asked;
    settingChanged();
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
