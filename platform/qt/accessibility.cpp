#include "platform/qt/accessibility.h"

#include "platform/qt/example_widget.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/notice_popup.h"
#include "ui/painter.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>

namespace quillora::qt {

PaintedItem::PaintedItem(ClientCanvas& canvas, ui::AccessibleItem item)
    : QObject(&canvas), canvas_(canvas), item_(std::move(item)), text_(toQString(item_.text)),
      name_(toQString(item_.name)) {}

void PaintedItem::captionChanged(ui::AccessibleItem now) {
    const QString old = text_;
    item_ = std::move(now);
    text_ = toQString(item_.text);
    name_ = toQString(item_.name);
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleTextUpdateEvent textChanged(this, 0, old, text_);
    QAccessible::updateAccessibility(&textChanged);
}

Announcement::Announcement(ClientCanvas& canvas) : QObject(&canvas), canvas_(canvas) {}

void Announcement::announce(const QString& text, const ui::Rect& box) {
    text_ = text;
    box_ = box;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

namespace {

QAccessibleInterface* interfaceOf(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The client area: its children are the painted items and the windowed
// controls, in reading order rather than in the order the widgets were made.
class AccessibleCanvas : public QAccessibleWidget {
  public:
    explicit AccessibleCanvas(ClientCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(order().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto& o = order();
        if (index < 0 || index >= static_cast<int>(o.size()))
            return nullptr;
        return interfaceOf(o[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        const auto& o = order();
        const auto it = std::find(o.begin(), o.end(), child->object());
        return it == o.end() ? -1 : static_cast<int>(it - o.begin());
    }

  private:
    const std::vector<QObject*>& order() const {
        return static_cast<ClientCanvas*>(widget())->readingOrder();
    }
};

// One painted label or picture. A label is static text whose whole text,
// lines, words and characters can be read; the lines are the ones the label
// shows, as the text is broken in its box.
class AccessiblePaintedItem : public QAccessibleObject, public QAccessibleTextInterface {
  public:
    explicit AccessiblePaintedItem(PaintedItem* item) : QAccessibleObject(item), item_(item) {}

    bool isValid() const override { return QAccessibleObject::isValid() && item_->canvas().live(); }
    QWindow* window() const override {
        return item_->canvas().window() ? item_->canvas().window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return interfaceOf(&item_->canvas()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return item_->name();
        case QAccessible::Description:
            return toQString(item_->item().description);
        default:
            return {};
        }
    }
    QAccessible::Role role() const override {
        return isText() ? QAccessible::StaticText : QAccessible::Graphic;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const ClientCanvas& canvas = item_->canvas();
        s.invisible = !canvas.isVisible();
        s.readOnly = isText();
        return s;
    }
    QRect rect() const override { return toScreen(item_->item().box); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface && isText())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleObject::interface_cast(t);
    }

    // QAccessibleTextInterface: nothing is selected and there is no caret.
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

    QString text(int startOffset, int endOffset) const override {
        return item_->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(item_->text().size()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
        return lineText(lineAt(offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
        return lineText(lineAt(offset) - 1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
        return lineText(lineAt(offset) + 1, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override {
        const auto lines = layout();
        const int i = lineAt(offset);
        if (i < 0 || offset >= characterCount())
            return {};
        const ui::PlacedLine& line = lines[static_cast<std::size_t>(i)];
        const std::string_view caption = captionBytes();
        const auto& metrics = programFonts().get(label().font);
        const std::size_t at = static_cast<std::size_t>(offset);
        const std::size_t inLine = std::min(at - line.begin, line.length);
        const int x = line.box.x + metrics.advance(caption.substr(line.begin, inLine));
        const int w = at < line.begin + line.length ? metrics.advance(caption.substr(at, 1)) : 0;
        return toScreen({x, line.box.y, w, line.box.height});
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point))
                return offset;
        return -1;
    }

  private:
    bool isText() const { return item_->item().role == ui::AccessibleRole::StaticText; }
    const ui::ControlDescription& label() const {
        return item_->canvas().live()->description().controls[item_->item().control];
    }
    std::string_view captionBytes() const { return item_->item().text; }
    std::vector<ui::PlacedLine> layout() const {
        if (!isText() || !item_->canvas().live())
            return {};
        if (item_->item().oneLine)
            return {{0, captionBytes().size(), item_->item().box}};
        return ui::placeLines(label(), captionBytes(), programFonts().get(label().font),
                              ui::logicalDpi);
    }
    // The line that holds the offset; a blank where the text was broken
    // belongs to the line before it.
    int lineAt(int offset) const {
        const auto lines = layout();
        int found = -1;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (static_cast<int>(lines[i].begin) <= offset)
                found = static_cast<int>(i);
        return found;
    }
    // A line with the blanks that follow it, up to where the next one begins.
    QString lineText(int index, int* startOffset, int* endOffset) const {
        const auto lines = layout();
        if (index < 0 || index >= static_cast<int>(lines.size())) {
            *startOffset = *endOffset = -1;
            return {};
        }
        const auto i = static_cast<std::size_t>(index);
        *startOffset = static_cast<int>(lines[i].begin);
        *endOffset = i + 1 < lines.size() ? static_cast<int>(lines[i + 1].begin) : characterCount();
        return text(*startOffset, *endOffset);
    }
    QRect toScreen(const ui::Rect& box) const {
        const QPoint topLeft = item_->canvas().mapToGlobal(QPoint(box.x, box.y));
        return {topLeft, QSize(box.width, box.height)};
    }

    PaintedItem* item_;
};

// The example object is a button that is pressed to open its page.
class AccessibleExample : public QAccessibleWidget {
  public:
    explicit AccessibleExample(ExampleWidget* object)
        : QAccessibleWidget(object, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<ExampleWidget*>(widget())->open();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// An announcement of a changed text: a notification named by the new text.
class AccessibleAnnouncement : public QAccessibleObject {
  public:
    explicit AccessibleAnnouncement(Announcement* announcement)
        : QAccessibleObject(announcement), announcement_(announcement) {}

    QWindow* window() const override {
        const QWidget* top = announcement_->canvas().window();
        return top ? top->windowHandle() : nullptr;
    }
    // Like a notification of the desktop's, it belongs to the application,
    // not to a window: a screen reader then says only the notification, not
    // the window and its texts around it first.
    QAccessibleInterface* parent() const override { return interfaceOf(qApp); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? announcement_->text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !announcement_->canvas().isVisible();
        s.readOnly = true;
        return s;
    }
    QRect rect() const override {
        const ui::Rect& box = announcement_->box();
        return {announcement_->canvas().mapToGlobal(QPoint(box.x, box.y)),
                QSize(box.width, box.height)};
    }

  private:
    Announcement* announcement_;
};

// The notice beside an example object: a notification, which screen
// readers read out when it appears. Its name is the whole notice.
class AccessibleNotice : public QAccessibleWidget {
  public:
    explicit AccessibleNotice(NoticePopup* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<NoticePopup*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A window of the program: a small fixed page of texts and buttons, which
// screen readers present as a dialog, reading its texts when it opens.
class AccessibleForm : public QAccessibleWidget {
  public:
    explicit AccessibleForm(FormWindow* form) : QAccessibleWidget(form, QAccessible::Dialog) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    // The scroll area around the canvas of a window cut to the screen is
    // only there to scroll: a screen reader reads through it, as it does
    // through the client area, and not past it as past a scrolled pane.
    if (auto* area = qobject_cast<QScrollArea*>(object);
        area && dynamic_cast<FormWindow*>(area->window()))
        return new QAccessibleWidget(area, QAccessible::Client);
    if (auto* form = dynamic_cast<FormWindow*>(object))
        return new AccessibleForm(form);
    if (auto* item = dynamic_cast<PaintedItem*>(object))
        return new AccessiblePaintedItem(item);
    if (auto* canvas = dynamic_cast<ClientCanvas*>(object))
        return new AccessibleCanvas(canvas);
    if (auto* example = dynamic_cast<ExampleWidget*>(object))
        return new AccessibleExample(example);
    if (auto* notice = dynamic_cast<NoticePopup*>(object))
        return new AccessibleNotice(notice);
    if (auto* announcement = dynamic_cast<Announcement*>(object))
        return new AccessibleAnnouncement(announcement);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = (QAccessible::installFactory(factory), true);
    (void)installed;
}

} // namespace quillora::qt
