#pragma once

#include "ui/system_colours.h"

#include <QPalette>
#include <QWidget>

#include <optional>

namespace quillora::qt {

// The desktop's colours as the palette has them now, and whether the
// desktop asks for high contrast. GNOME says so in its interface settings,
// which are read where the desktop is GNOME and GIO is loaded already (the
// toolkit's GTK theme loads it; the program loads nothing for it), and
// followed as they change. Elsewhere, KDE's high-contrast colour schemes
// among them, the palette is taken to ask for it when it is a high-contrast
// scheme (ui::isHighContrastScheme).
ui::SystemColours desktopColours();

// Tests decide whether the desktop asks for high contrast; nullopt hands the
// decision back to the desktop. Either way every widget is repainted.
void setHighContrastForTesting(std::optional<bool> asked);

// A widget that the toolkit draws (the menus, the notice) in the colours the
// core's table gives its background and text under high contrast, with the
// highlight for what is chosen; `own` as it is otherwise.
QPalette contrastPalette(const QPalette& own, ui::ColourUse background, ui::ColourUse text);

// Gives the widget that palette under high contrast, and hands it back to
// the toolkit's own otherwise; called again whenever the colours change.
void applyContrastPalette(QWidget& widget, ui::ColourUse background, ui::ColourUse text);

} // namespace quillora::qt
