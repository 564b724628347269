#pragma once

#include "ui/accessibility.h"

#include <QAccessibleInterface>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>

#include <vector>

namespace quillora::qt {

class ClientCanvas;

// The accessible object of an object, or null.
QAccessibleInterface* interfaceOf(QObject* object);

// A label or picture of the client area, or a grouping of the buttons under
// a heading. It is painted, not a widget, so this small object stands for
// it in the accessibility tree: the canvas lists it among its children in
// reading order, and assistive tools reach its name, text, box and, for a
// grouping, its buttons through it.
class PaintedItem : public QObject {
  public:
    PaintedItem(ClientCanvas& canvas, ui::AccessibleItem item);

    ClientCanvas& canvas() const { return canvas_; }
    const ui::AccessibleItem& item() const { return item_; }
    // The text as the label shows it now, and its name, trimmed of blanks.
    QString text() const { return text_; }
    QString name() const { return name_; }
    // The buttons a grouping holds, in reading order.
    const std::vector<QWidget*>& members() const { return members_; }
    void addMember(QWidget* button) { members_.push_back(button); }
    // Takes the item as the label's new caption makes it; tells assistive
    // tools what changed.
    void captionChanged(ui::AccessibleItem now);

  private:
    ClientCanvas& canvas_;
    ui::AccessibleItem item_;
    QString text_;
    QString name_;
    std::vector<QWidget*> members_;
};

// How a window tells assistive tools that one of its painted texts was
// replaced while it was open (About's greeting): a notification that
// appears with the new text, which screen readers read out; they leave the
// change of a label's own text unsaid. It appears in a frame of its own
// (accessible_notification_frame.h), so the reader says the text once.
class Announcement : public QObject {
  public:
    explicit Announcement(ClientCanvas& canvas);

    ClientCanvas& canvas() const { return canvas_; }
    QString text() const { return text_; }
    const ui::Rect& box() const { return box_; }
    // Says the text, standing where the changed item stands.
    void announce(const QString& text, const ui::Rect& box);

  private:
    ClientCanvas& canvas_;
    QString text_;
    ui::Rect box_;
};

// While a popup menu is open, the keyboard is the menu's: the control that
// keeps the toolkit's focus underneath says it has none. Call once for each
// menu: as it opens, that control tells assistive tools it lost the focus,
// and as it closes, that it has it again.
void followMenuFocus(QMenu& menu);
bool menuIsOpen();

// Puts the program's own accessible objects in place of the toolkit's for
// the canvas, its painted items, the example objects and the top-level
// windows. Call once, after the application object exists.
void installAccessibility();

} // namespace quillora::qt
