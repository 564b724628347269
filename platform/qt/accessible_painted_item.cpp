/*
 * Answers assistive tools for an item painted on the canvas: its name, role, member widgets and,
 * for a text, its lines and characters. Two separate layouts serve the text. Reading by line goes
 * through readingLines(), lineAt() and lineText(), worked out anew at each call, while character
 * positions come from boxes(), which keeps its result until the window's revision or the text
 * changes. Both need the canvas's live window and come back empty without one. Boxes stay in
 * canvas coordinates until toScreen() maps them.
 */
#include "platform/qt/accessible_painted_item.h"

#include "platform/qt/client_canvas.h"
#include "platform/qt/fonts.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quillora::qt {

bool AccessiblePaintedItem::isValid() const {
    // Without a live window there is no description for label() to look the control up in, so the
    // object counts as invalid.
    return QAccessibleObject::isValid() && item_->canvas().live();
}

QWindow* AccessiblePaintedItem::window() const {
    return item_->canvas().window() ? item_->canvas().window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessiblePaintedItem::parent() const {
    return interfaceOf(&item_->canvas());
}

QAccessibleInterface* AccessiblePaintedItem::child(int index) const {
    const auto& members = item_->members();
    if (index < 0 || index >= static_cast<int>(members.size()))
        return nullptr;
    return interfaceOf(members[static_cast<std::size_t>(index)]);
}

int AccessiblePaintedItem::indexOfChild(const QAccessibleInterface* child) const {
    const auto& members = item_->members();
    // A null child takes the end iterator and so gives -1, without being dereferenced.
    const auto it =
        child ? std::find(members.begin(), members.end(), child->object()) : members.end();
    return it == members.end() ? -1 : static_cast<int>(it - members.begin());
}

QAccessibleInterface* AccessiblePaintedItem::focusChild() const {
    for (QWidget* member : item_->members())
        if (member->hasFocus())
            return interfaceOf(member);
    return nullptr;
}

QString AccessiblePaintedItem::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return item_->name();
    case QAccessible::Description:
        return toQString(item_->item().description);
    default:
        return {};
    }
}

QAccessible::Role AccessiblePaintedItem::role() const {
    switch (item_->item().role) {
    case ui::AccessibleRole::StaticText:
        return QAccessible::StaticText;
    case ui::AccessibleRole::Grouping:
        return QAccessible::Grouping;
    default:
        return QAccessible::Graphic;
    }
}

QAccessible::State AccessiblePaintedItem::state() const {
    QAccessible::State s;
    s.invisible = !item_->canvas().isVisible();
    s.readOnly = item_->item().role == ui::AccessibleRole::StaticText;
    return s;
}

void* AccessiblePaintedItem::interface_cast(QAccessible::InterfaceType t) {
    // Only a text offers the text interface. The cast matters, as the caller gets a bare void
    // pointer and needs the address of that base class.
    if (t == QAccessible::TextInterface && isText())
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleObject::interface_cast(t);
}

QString AccessiblePaintedItem::text(int startOffset, int endOffset) const {
    // mid() takes a start and a count: offsets 6 and 11 of "Hello world" become mid(6, 5),
    // "world".
    return item_->text().mid(startOffset, endOffset - startOffset);
}

QString AccessiblePaintedItem::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                            int* startOffset, int* endOffset) const {
    // The toolkit's own version cannot know where the label's text is broken in its box, so lines
    // are handled here and the other boundaries left to it.
    if (type != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
    return lineText(lineAt(offset), startOffset, endOffset);
}

QString AccessiblePaintedItem::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                                int* startOffset, int* endOffset) const {
    if (type != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
    // From the first line this asks for index -1, which lineText() answers with an empty text and
    // offsets of -1.
    return lineText(lineAt(offset) - 1, startOffset, endOffset);
}

QString AccessiblePaintedItem::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                               int* startOffset, int* endOffset) const {
    if (type != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
    // From the last line the index equals the number of lines, which lineText() also answers as no
    // line.
    return lineText(lineAt(offset) + 1, startOffset, endOffset);
}

const std::vector<ui::Rect>& AccessiblePaintedItem::boxes() const {
    const ui::LiveWindow* live = item_->canvas().live();
    // Must come before the key is made and label() is called, as both use the live window. The old
    // boxes and their key are dropped together.
    if (!live) {
        boxes_.clear();
        boxesFor_.reset();
        return boxes_;
    }
    auto key = std::pair(live->revision(), item_->item().text);
    // A tool may ask for many characters in a row, and offsetAtPoint() needs all the boxes, so
    // they are computed once for each revision and text. The reference returned holds its contents
    // only until the next call that recomputes or clears them.
    if (boxesFor_ != key) {
        boxes_ = ui::characterBoxes(*live, item_->item(), programFonts().get(label().font),
                                    ui::logicalDpi);
        // Set after the boxes, so that if computing them throws, the old key still goes with the
        // old boxes.
        boxesFor_ = std::move(key);
    }
    return boxes_;
}

// Where the character is painted, whatever lines the text is read by.
QRect AccessiblePaintedItem::characterRect(int offset) const {
    const auto& all = boxes();
    // The offset has to lie within the text and within the boxes, as the two are counted
    // separately.
    if (offset < 0 || offset >= characterCount() || static_cast<std::size_t>(offset) >= all.size())
        return {};
    return toScreen(all[static_cast<std::size_t>(offset)]);
}

int AccessiblePaintedItem::offsetAtPoint(const QPoint& point) const {
    const auto& all = boxes();
    // The point is in screen coordinates, so each box is mapped before the test; the first one
    // that contains it wins.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (toScreen(all[i]).contains(point))
            return static_cast<int>(i);
    return -1;
}

const ui::ControlDescription& AccessiblePaintedItem::label() const {
    // Call only while live() is not null; the reference points into the live window's description.
    return item_->canvas().live()->description().controls[item_->item().control];
}

std::vector<ui::PlacedLine> AccessiblePaintedItem::readingLines() const {
    if (!isText() || !item_->canvas().live())
        return {};
    // Such an item is read as a single line, from offset 0 to the end of the caption, over the
    // item's whole box.
    if (item_->item().oneLine)
        return {{0, caption().size(), item_->item().box}};
    return ui::placeLines(label(), caption(), programFonts().get(label().font), ui::logicalDpi);
}

// The line that holds the offset; a blank where the text was broken
// belongs to the line before it.
int AccessiblePaintedItem::lineAt(int offset) const {
    const auto lines = readingLines();
    int found = -1;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (static_cast<int>(lines[i].begin) <= offset)
            found = static_cast<int>(i);
    return found;
}

// A line with the blanks that follow it, up to where the next one begins.
QString AccessiblePaintedItem::lineText(int index, int* startOffset, int* endOffset) const {
    const auto lines = readingLines();
    if (index < 0 || index >= static_cast<int>(lines.size())) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // For "Hello world" broken into lines at 0 and 6, index 0 gives offsets 0 to 6, "Hello " with
    // its blank, and index 1 gives 6 to 11, "world". Each line ends where the next begins, so no
    // character is lost between them.
    const auto i = static_cast<std::size_t>(index);
    *startOffset = static_cast<int>(lines[i].begin);
    *endOffset = i + 1 < lines.size() ? static_cast<int>(lines[i + 1].begin) : characterCount();
    return text(*startOffset, *endOffset);
}

QRect AccessiblePaintedItem::toScreen(const ui::Rect& box) const {
    // Mapped at each call, so the kept boxes stay usable when the window moves on the screen.
    const QPoint topLeft = item_->canvas().mapToGlobal(QPoint(box.x, box.y));
    return {topLeft, QSize(box.width, box.height)};
}

} // namespace quillora::qt
