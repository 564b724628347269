/*
 * Presents a title of a menu bar to assistive tools as a menu item whose menu, if it has one, is
 * its only child, and opens such a menu from the keyboard. menuTitleFor() makes the object for an
 * action that a menu bar holds; its answers are read from the bar and the action at each call, and
 * both are held weakly, so either may be deleted first. openMenuByKeyboard() installs passChange()
 * while the bar makes the title active, and the two share the flag openingMenu.
 */
#include "platform/qt/accessible_menu_title.h"

#include <QMenu>
#include <QWindow>

namespace quillora::qt {

QWindow* AccessibleMenuTitle::window() const {
    return bar_ && bar_->window() ? bar_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleMenuTitle::parent() const {
    return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
}

QAccessibleInterface* AccessibleMenuTitle::child(int index) const {
    return index == 0 && menu() ? QAccessible::queryAccessibleInterface(menu()) : nullptr;
}

int AccessibleMenuTitle::indexOfChild(const QAccessibleInterface* child) const {
    // Compares the objects behind the interfaces, since it is the menu that matters and not which
    // interface stands for it.
    return child && menu() && child->object() == menu() ? 0 : -1;
}

QString AccessibleMenuTitle::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !action_)
        return {};
    // The captions have no access keys; an ampersand would be one.
    return QString(action_->text()).remove(QLatin1Char('&'));
}

QRect AccessibleMenuTitle::rect() const {
    if (!isValid())
        return {};
    // The bar gives the geometry in its own coordinates; assistive tools expect the screen's.
    const QRect r = bar_->actionGeometry(action_);
    return {bar_->mapToGlobal(r.topLeft()), r.size()};
}

QAccessible::State AccessibleMenuTitle::state() const {
    QAccessible::State s;
    if (!isValid())
        return s;
    s.invisible = !bar_->isVisible();
    s.focusable = true;
    s.hasPopup = menu() != nullptr;
    const bool chosen = bar_->activeAction() == action_;
    const bool open = menu() && menu()->isVisible();
    s.expanded = open;
    s.selected = chosen;
    // A chosen title with its menu closed is selected and focused; once the menu shows, it is
    // selected and expanded but no longer focused.
    s.focused = chosen && !open;
    return s;
}

void* AccessibleMenuTitle::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

void AccessibleMenuTitle::doAction(const QString& name) {
    if (name == showMenuAction() && isValid())
        bar_->setActiveAction(action_);
}

namespace {

bool openingMenu = false;

// Passes every change on to the desktop's assistive tools but the focus
// that a title of a menu bar takes while its menu opens from the keyboard.
void passChange(QAccessibleEvent* event) {
    if (openingMenu && event->type() == QAccessible::Focus &&
        qobject_cast<QMenuBar*>(event->object()))
        return;
    // With no handler of its own installed, the toolkit hands the change to
    // the desktop's bridge.
    QAccessible::installUpdateHandler(nullptr);
    // Were passChange() still installed, this call would come straight back here and never end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passChange);
}

} // namespace

void openMenuByKeyboard(QMenuBar& bar, QAction& title) {
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(passChange);
    openingMenu = true;
    bar.setActiveAction(&title);
    openingMenu = false;
    QAccessible::installUpdateHandler(before);
    // The earlier handler is back by now, so the choice of the first item is not filtered here. An
    // empty menu has no first item to take.
    if (QMenu* menu = title.menu(); menu && !menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().first());
}

QAccessibleInterface* menuTitleFor(QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (!action)
        return nullptr;
    for (QObject* owner : action->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(owner))
            return new AccessibleMenuTitle(bar, action);
    return nullptr;
}

} // namespace quillora::qt
