/*
 * Puts a nameless window object between a notification and its container in the accessibility
 * tree. NotificationFrame::of() finds or makes the frame of a notification, and
 * notificationFrameFor() wraps a frame in its accessible object. That object stores no state but
 * the frame: window, visibility and box are asked of the notification's interface at each call, so
 * they follow the notification.
 */
#include "platform/qt/accessible_notification_frame.h"

#include "platform/qt/qt_accessibility.h"

#include <QAccessibleObject>

namespace quillora::qt {

NotificationFrame::NotificationFrame(QObject& notification, QObject& container)
    : QObject(&notification), container_(&container) {}

NotificationFrame& NotificationFrame::of(QObject& notification, QObject& container) {
    // A frame found here keeps the container it was made with, and the argument is ignored.
    // dynamic_cast is used because the class has no Q_OBJECT macro, which qobject_cast needs.
    for (QObject* child : notification.children())
        if (auto* frame = dynamic_cast<NotificationFrame*>(child))
            return *frame;
    // Owned by the notification, its QObject parent, which deletes it.
    return *new NotificationFrame(notification, container);
}

namespace {

// A window with no name of its own, shown while its notification is, over
// the same box.
class AccessibleNotificationFrame : public QAccessibleObject {
  public:
    explicit AccessibleNotificationFrame(NotificationFrame* frame)
        : QAccessibleObject(frame), frame_(frame) {}

    QWindow* window() const override {
        QAccessibleInterface* n = notification();
        return n ? n->window() : nullptr;
    }
    QAccessibleInterface* parent() const override { return interfaceOf(frame_->container()); }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? notification() : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == frame_->notification() ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QAccessible::State state() const override {
        QAccessible::State s;
        QAccessibleInterface* n = notification();
        // With no interface to ask, the frame counts as invisible, in step with the null window
        // and empty box given in that case.
        s.invisible = !n || n->state().invisible;
        return s;
    }
    QRect rect() const override {
        QAccessibleInterface* n = notification();
        return n ? n->rect() : QRect();
    }

  private:
    QAccessibleInterface* notification() const { return interfaceOf(frame_->notification()); }

    NotificationFrame* frame_;
};

} // namespace

QAccessibleInterface* notificationFrameFor(QObject* object) {
    auto* frame = dynamic_cast<NotificationFrame*>(object);
    return frame ? new AccessibleNotificationFrame(frame) : nullptr;
}

} // namespace quillora::qt
