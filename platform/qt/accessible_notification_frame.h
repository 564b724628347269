#pragma once

#include <QAccessibleInterface>
#include <QObject>
#include <QPointer>

namespace quillora::qt {

// The small window a notification appears in, as assistive tools see it:
// it stands where the notification belongs in its window (About's greeting
// last in the client area, a notice under its example object), and the
// notification is its only child. A screen reader reads a notification that
// appears inside a dialog after the whole dialog, its title and every text
// in it: About's greeting was heard twice, and the lesson read again before
// its notice. Appearing in a window of its own, it is read by itself.
class NotificationFrame : public QObject {
  public:
    // The notification's frame, made as its child the first time; it is
    // the child of `container` to assistive tools.
    static NotificationFrame& of(QObject& notification, QObject& container);

    QObject* notification() const { return parent(); }
    QObject* container() const { return container_; }

  private:
    NotificationFrame(QObject& notification, QObject& container);

    QPointer<QObject> container_;
};

// The accessible object of a notification's frame; null for any other
// object.
QAccessibleInterface* notificationFrameFor(QObject* object);

} // namespace quillora::qt
