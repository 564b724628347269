#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenuBar>
#include <QPointer>

namespace quillora::qt {

// A title of a window's menu bar ("Options"), the parent of its menu. While
// its menu is open the menu and its chosen item have the focus, so the
// title says it has the focus only while it is chosen with no menu open
// (Alt pressed alone). Pressed, it opens its menu.
class AccessibleMenuTitle : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    AccessibleMenuTitle(QMenuBar* bar, QAction* action) : bar_(bar), action_(action) {}

    bool isValid() const override { return bar_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QMenu* menu() const { return action_ ? action_->menu() : nullptr; }

    QPointer<QMenuBar> bar_;
    QPointer<QAction> action_;
};

// The title's object for an action of a menu bar; null for any other.
QAccessibleInterface* menuTitleFor(QObject* object);

// Opens the menu of a title of the bar with its first item chosen, as F10
// does. Assistive tools hear of the menu and its item only: the toolkit's
// word that the title took the focus on the way is kept from them, so that
// a reader, coming from the control the user was on, announces the menu.
void openMenuByKeyboard(QMenuBar& bar, QAction& title);

} // namespace quillora::qt
