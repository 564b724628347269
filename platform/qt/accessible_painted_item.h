#pragma once

#include "platform/qt/accessible_text.h"
#include "platform/qt/qt_accessibility.h"
#include "ui/painter.h"

#include <QAccessibleObject>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillora::qt {

// The object of one painted label, picture or grouping. A label is static
// text whose whole text, lines, words and characters can be read, each
// character where the label paints it; a grouping (a heading and the
// buttons under it) is named by its heading and holds the buttons.
class AccessiblePaintedItem : public QAccessibleObject, public ReadOnlyText {
  public:
    explicit AccessiblePaintedItem(PaintedItem* item) : QAccessibleObject(item), item_(item) {}

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return static_cast<int>(item_->members().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override { return toScreen(item_->item().box); }
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return static_cast<int>(item_->text().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

  private:
    // A grouping holds the text of its heading, where the heading is painted.
    bool isText() const {
        return item_->item().role == ui::AccessibleRole::StaticText ||
               item_->item().role == ui::AccessibleRole::Grouping;
    }
    const ui::ControlDescription& label() const;
    ui::Caption caption() const { return item_->item().text; }
    // The lines by which the text is read.
    std::vector<ui::PlacedLine> readingLines() const;
    int lineAt(int offset) const;
    QString lineText(int index, int* startOffset, int* endOffset) const;
    QRect toScreen(const ui::Rect& box) const;
    // Where each character is painted, made again when the window changed.
    const std::vector<ui::Rect>& boxes() const;

    PaintedItem* item_;
    mutable std::vector<ui::Rect> boxes_;
    // The window's revision and the text the boxes were made for.
    mutable std::optional<std::pair<unsigned, ui::CaptionText>> boxesFor_;
};

} // namespace quillora::qt
