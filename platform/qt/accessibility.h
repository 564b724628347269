#pragma once

#include "ui/accessibility.h"

#include <QObject>
#include <QString>

namespace quillora::qt {

class ClientCanvas;

// A label or picture of the client area. It is painted, not a widget, so
// this small object stands for it in the accessibility tree: the canvas
// lists it among its children in reading order, and assistive tools reach
// its name, text and box through it.
class PaintedItem : public QObject {
  public:
    PaintedItem(ClientCanvas& canvas, ui::AccessibleItem item);

    ClientCanvas& canvas() const { return canvas_; }
    const ui::AccessibleItem& item() const { return item_; }
    // The text as the label shows it now, and its name, trimmed of blanks.
    QString text() const { return text_; }
    QString name() const { return name_; }
    // Takes the label's new caption; tells assistive tools what changed.
    void captionChanged(std::string_view caption, std::string_view name);

  private:
    ClientCanvas& canvas_;
    ui::AccessibleItem item_;
    QString text_;
    QString name_;
};

// Puts the program's own accessible objects in place of the toolkit's for
// the canvas, its painted items, the example objects and the top-level
// windows. Call once, after the application object exists.
void installAccessibility();

} // namespace quillora::qt
