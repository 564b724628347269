#include "platform/qt/qt_accessibility.h"

#include "platform/qt/accessible_menu_title.h"
#include "platform/qt/accessible_notification_frame.h"
#include "platform/qt/accessible_painted_item.h"
#include "platform/qt/accessible_text.h"

#include "platform/qt/example_widget.h"
#include "platform/qt/fonts.h"
#include "platform/qt/notice_popup.h"
#include "platform/qt/qt_form_window.h"
#include "platform/qt/qt_push_button.h"
#include "ui/painter.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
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

QAccessibleInterface* interfaceOf(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

namespace {

// The client area: its children are the painted items and the windowed
// controls, in reading order rather than in the order the widgets were made.
class AccessibleCanvas : public QAccessibleWidget {
  public:
    explicit AccessibleCanvas(ClientCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto o = children();
        if (index < 0 || index >= static_cast<int>(o.size()))
            return nullptr;
        return interfaceOf(o[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        const auto o = children();
        const auto it = std::find(o.begin(), o.end(), child->object());
        return it == o.end() ? -1 : static_cast<int>(it - o.begin());
    }

  private:
    // The items in reading order, then the frame of what the window
    // announces (About's greeting), which stays hidden until it announced
    // something and then stays for a reader to find again. It is always
    // there, so that the window's children do not change as it speaks.
    std::vector<QObject*> children() const {
        auto* canvas = static_cast<ClientCanvas*>(widget());
        std::vector<QObject*> all = canvas->readingOrder();
        all.push_back(&NotificationFrame::of(*canvas->announcement(), *canvas));
        return all;
    }
};

// A widget a reader presses as a button: the press action, bound to
// Return as the keyboard has it, does what a click or a double-click does.
class AccessiblePressable : public QAccessibleWidget {
  public:
    explicit AccessiblePressable(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            press();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

  private:
    virtual void press() = 0;
};

// A push button, read as the toolkit reads its own, as a child of the
// grouping it stands in where it stands in one.
class AccessiblePushButton : public AccessiblePressable {
  public:
    explicit AccessiblePushButton(PushButton* button) : AccessiblePressable(button) {}

    QAccessibleInterface* parent() const override {
        if (auto* canvas = dynamic_cast<ClientCanvas*>(widget()->parentWidget()))
            for (QObject* o : canvas->readingOrder())
                if (auto* item = dynamic_cast<PaintedItem*>(o)) {
                    const auto& members = item->members();
                    if (std::find(members.begin(), members.end(), widget()) != members.end())
                        return interfaceOf(item);
                }
        return QAccessibleWidget::parent();
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = static_cast<PushButton*>(widget())->isDown();
        s.focused = s.focused && !menuIsOpen();
        return s;
    }

  private:
    void press() override { static_cast<PushButton*>(widget())->click(); }
};

// The example object is a button that is pressed to open its page. Its
// notice, while shown, is its child, in the notice's frame.
class AccessibleExample : public AccessiblePressable {
  public:
    explicit AccessibleExample(ExampleWidget* object) : AccessiblePressable(object) {}

    int childCount() const override { return shownNotice() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? interfaceOf(noticeFrame()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && shownNotice() && child->object() == noticeFrame() ? 0 : -1;
    }

  private:
    void press() override { static_cast<ExampleWidget*>(widget())->open(); }
    NoticePopup* shownNotice() const {
        NoticePopup* notice = static_cast<ExampleWidget*>(widget())->noticePopup();
        return notice && notice->isVisible() ? notice : nullptr;
    }
    NotificationFrame* noticeFrame() const {
        NoticePopup* notice = shownNotice();
        return notice ? &NotificationFrame::of(*notice, *widget()) : nullptr;
    }
};

// The words of a notification as a text to review: the whole of it stands
// in the notification's box.
class NotificationText : public ReadOnlyText {
  public:
    QString text(int startOffset, int endOffset) const override {
        return words().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(words().size()); }
    QRect characterRect(int offset) const override {
        return offset >= 0 && offset < characterCount() ? box() : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override {
        return characterCount() > 0 && box().contains(point) ? 0 : -1;
    }

  private:
    virtual QString words() const = 0;
    virtual QRect box() const = 0;
};

// An announcement of a changed text: a notification named by the new text,
// whose words can be reviewed. Its frame is the last child of the client
// area it was announced in; a screen reader says only the notification
// when it shows.
class AccessibleAnnouncement : public QAccessibleObject, public NotificationText {
  public:
    explicit AccessibleAnnouncement(Announcement* announcement)
        : QAccessibleObject(announcement), announcement_(announcement) {}

    QWindow* window() const override {
        const QWidget* top = announcement_->canvas().window();
        return top ? top->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return interfaceOf(&NotificationFrame::of(*announcement_, announcement_->canvas()));
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleObject::interface_cast(t);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? announcement_->text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !announcement_->canvas().isVisible() || announcement_->text().isEmpty();
        s.readOnly = true;
        return s;
    }
    QRect rect() const override {
        const ui::Rect& box = announcement_->box();
        return {announcement_->canvas().mapToGlobal(QPoint(box.x, box.y)),
                QSize(box.width, box.height)};
    }

  private:
    QString words() const override { return announcement_->text(); }
    QRect box() const override { return rect(); }

    Announcement* announcement_;
};

// The notice beside an example object: a notification, which screen
// readers read out when it appears, in its frame under its object. Its name
// and its text are the whole notice.
class AccessibleNotice : public QAccessibleWidget, public NotificationText {
  public:
    explicit AccessibleNotice(NoticePopup* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return words();
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface* parent() const override {
        QWidget* object = widget()->parentWidget();
        return object ? interfaceOf(&NotificationFrame::of(*widget(), *object)) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

  private:
    QString words() const override { return static_cast<NoticePopup*>(widget())->text(); }
    QRect box() const override {
        return {widget()->mapToGlobal(widget()->contentsRect().topLeft()),
                widget()->contentsRect().size()};
    }
};

// A window of the program: a small fixed page of texts and buttons, which
// screen readers present as a dialog, reading its texts when it opens.
class AccessibleForm : public QAccessibleWidget {
  public:
    explicit AccessibleForm(FormWindow* form) : QAccessibleWidget(form, QAccessible::Dialog) {}
    QString text(QAccessible::Text t) const override {
        const FormWindow* form = static_cast<FormWindow*>(widget());
        if (t == QAccessible::Name)
            return form->windowTitle();
        if (t == QAccessible::Description)
            return toQString(form->description());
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
    if (QAccessibleInterface* title = menuTitleFor(object))
        return title;
    if (QAccessibleInterface* frame = notificationFrameFor(object))
        return frame;
    if (auto* button = dynamic_cast<PushButton*>(object))
        return new AccessiblePushButton(button);
    if (auto* example = dynamic_cast<ExampleWidget*>(object))
        return new AccessibleExample(example);
    if (auto* notice = dynamic_cast<NoticePopup*>(object))
        return new AccessibleNotice(notice);
    if (auto* announcement = dynamic_cast<Announcement*>(object))
        return new AccessibleAnnouncement(announcement);
    return nullptr;
}

} // namespace

bool menuIsOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }

namespace {

void focusChanged(QWidget* control, bool gotIt) {
    if (!control)
        return;
    QAccessible::State changed;
    changed.focused = true;
    QAccessibleStateChangeEvent state(control, changed);
    QAccessible::updateAccessibility(&state);
    if (gotIt) {
        QAccessibleEvent focus(control, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace

void followMenuFocus(QMenu& menu) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu,
                     [] { focusChanged(QApplication::focusWidget(), false); });
    // Once the menu is gone, so that the control says it has the focus.
    QObject::connect(
        &menu, &QMenu::aboutToHide, &menu,
        [] {
            QMetaObject::invokeMethod(
                qApp, [] { focusChanged(QApplication::focusWidget(), true); },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void installAccessibility() {
    static const bool installed = (QAccessible::installFactory(factory), true);
    (void)installed;
}

} // namespace quillora::qt
