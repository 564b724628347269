#pragma once

#include <QAccessible>

namespace quillora::qt {

// The part of the Text interface that a text to be read but not edited
// answers alike: nothing is selected, there is no caret, and there is
// nothing to scroll. The rest (the text, its boundaries and where each
// character stands) is the reading object's own.
class ReadOnlyText : public QAccessibleTextInterface {
  public:
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

} // namespace quillora::qt
