#pragma once

#include "ui/system_colours.h"

#include <QPalette>
#include <QWidget>

#include <functional>
#include <optional>

namespace quillora::qt {

// The desktop's colours as the palette has them now, and whether the
// desktop asks for high contrast: as its own setting says, where it has one
// that is read (GNOME's, see useDesktopContrastSetting); elsewhere, KDE's
// high-contrast colour schemes among them, when the palette is a
// high-contrast scheme (ui::isHighContrastScheme). Worked out again only
// after the palette or the setting changed.
ui::SystemColours desktopColours();

// The desktop's own high-contrast setting, where one is read: nullopt
// where the desktop says nothing. Set once, at start; desktopContrastChanged
// is called when it changes, and every widget is repainted.
void useDesktopContrastSetting(std::function<std::optional<bool>()> setting);
void desktopContrastChanged();
// Lets go of the setting before what reads it is gone, at the end of the
// program: nothing is repainted, the windows are closed by then.
void forgetDesktopContrastSetting();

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
