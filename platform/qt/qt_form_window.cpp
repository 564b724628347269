#include "platform/qt/qt_form_window.h"

#include "platform/qt/accessible_menu_title.h"
#include "platform/qt/desktop_contrast.h"
#include "platform/qt/example_widget.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_executor.h"
#include "platform/qt/qt_accessibility.h"
#include "platform/qt/qt_push_button.h"
#include "platform/qt/qt_window_system.h"
#include "ui/accessibility.h"
#include "ui/focus_cue.h"
#include "ui/input.h"
#include "ui/placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <optional>
#include <vector>

namespace quillora::qt {

FormWindow::FormWindow(ui::LiveWindow& live, app::WindowEvents& events)
    : name_(live.name()), description_(live.description().accessibleDescription), live_(&live),
      events_(events) {
    installAccessibility();
    const ui::WindowDescription& d = live.description();
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(toQString(d.caption));
    setWindowIcon(qt::windowIcon(d.icon));
    setObjectName(fromAscii(d.name));
    if (!d.menu.empty())
        buildMenu(d);

    canvas_ = new ClientCanvas(live, this);
    canvas_->setObjectName(QStringLiteral("client"));
    setCentralWidget(canvas_);
    buildControls(d);
    buildAccessibleItems(live);
    canvas_->setAccessibleName(toQString(d.caption));
    placeAtDescribedRect();
    if (!placedWithFrame_)
        frameArrival_ = std::make_unique<FrameArrival>(*this, [this] { frameMayHaveArrived(); });
}

void FormWindow::buildControls(const ui::WindowDescription& d) {
    controls_.assign(d.controls.size(), nullptr);
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        QWidget* w = buildControl(d, i);
        if (!w)
            continue;
        const ui::ControlDescription& c = d.controls[i];
        w->setObjectName(fromAscii(c.name));
        const ui::Rect box = ui::pixelBox(c, layoutDpi);
        w->setGeometry(box.x, box.y, box.width, box.height);
        controls_[i] = w;
    }
    // Of two overlapping windowed controls the earlier listed lies in front.
    for (std::size_t i = controls_.size(); i-- > 0;)
        if (controls_[i])
            controls_[i]->raise();
}

QWidget* FormWindow::buildControl(const ui::WindowDescription& d, std::size_t i) {
    const ui::ControlDescription& c = d.controls[i];
    if (c.kind == ui::Kind::OLE && c.example)
        return new ExampleWidget(*c.example, events_, name_, i, c.backColor.value_or(d.backColor),
                                 d.backColor, *canvas_);
    if (c.kind != ui::Kind::CommandButton)
        return nullptr; // painted on the canvas
    auto* b = new PushButton(toQString(c.caption), d.backColor, events_, canvas_);
    b->setFont(programFonts().get(ui::defaultFont).font());
    const std::string_view window = name_;
    const std::string_view control = c.name;
    connect(b, &QPushButton::clicked, b,
            [this, window, control] { events_.click(window, control); });
    return b;
}

void FormWindow::buildAccessibleItems(const ui::LiveWindow& live) {
    // The painted labels, pictures and groupings get objects of their own,
    // so that screen readers find every text where it stands on the screen.
    std::vector<QObject*> order;
    std::vector<QObject*> objects; // by item
    for (ui::AccessibleItem& item : ui::accessibleItems(live, layoutDpi)) {
        const std::optional<std::size_t> group = item.group;
        QWidget* control = controls_[item.control];
        if (control) {
            control->setAccessibleName(toQString(item.name));
            control->setAccessibleDescription(toQString(item.description) + toQString(item.notice));
            objects.push_back(control);
        } else {
            objects.push_back(new PaintedItem(*canvas_, std::move(item)));
        }
        // A grouping's buttons are its children, not the client area's.
        auto* grouping = group ? dynamic_cast<PaintedItem*>(objects[*group]) : nullptr;
        if (grouping && control)
            grouping->addMember(control);
        else
            order.push_back(objects.back());
    }
    canvas_->setReadingOrder(std::move(order));
}

void FormWindow::noticeChanged(std::size_t control) {
    if (!live_ || control >= controls_.size())
        return;
    if (auto* object = dynamic_cast<ExampleWidget*>(controls_[control])) {
        object->showNotice(toQString(live_->notice(control)));
    }
}

void FormWindow::buildMenu(const ui::WindowDescription& d) {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    for (const ui::MenuItemDescription& top : d.menu) {
        QMenu* menu = bar->addMenu(toQString(top.caption));
        menu->setObjectName(fromAscii(top.name));
        followMenuFocus(*menu);
        for (const ui::MenuItemDescription& item : top.items) {
            QAction* action = menu->addAction(toQString(item.caption));
            action->setObjectName(fromAscii(item.name));
            const std::string_view window = name_;
            const std::string_view control = item.name;
            connect(action, &QAction::triggered, this,
                    [this, window, control] { events_.click(window, control); });
        }
    }
    // F10 opens the first menu with its first item chosen, as on the
    // desktops; Alt pressed alone highlights the menu bar through the
    // toolkit's own style.
    auto* openMenu = new QAction(this);
    openMenu->setShortcut(Qt::Key_F10);
    openMenu->setShortcutContext(Qt::WindowShortcut);
    connect(openMenu, &QAction::triggered, bar, [bar] {
        const QList<QAction*> menus = bar->actions();
        if (menus.isEmpty())
            return;
        openMenuByKeyboard(*bar, *menus.first());
    });
    addAction(openMenu);
    applyMenuColours();
}

void FormWindow::applyMenuColours() {
    QMenuBar* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar)
        return;
    std::vector<QWidget*> menus{bar};
    for (QAction* top : bar->actions())
        if (QMenu* menu = top->menu())
            menus.push_back(menu);
    const bool highContrast = desktopColours().highContrast;
    for (QWidget* menu : menus) {
        applyContrastPalette(*menu, ui::ColourUse::MenuBackground, ui::ColourUse::MenuText);
        if (highContrast)
            continue;
        // Outside high contrast, the chosen title and item in the program's
        // own highlight, which white text stands out from enough to read.
        QPalette own = menu->palette();
        const ui::MenuHighlight chosen = ui::menuHighlight();
        own.setColor(QPalette::Highlight, toQColor(chosen.background));
        own.setColor(QPalette::HighlightedText, toQColor(chosen.text));
        menu->setPalette(own);
    }
}

void FormWindow::focusFirstControl() {
    if (!live_)
        return;
    // A cut window opens at its top, where its title is, wherever the
    // control with the focus lies; the view follows the focus only when
    // the user moves it (QScrollArea does on Tab).
    if (const auto first = ui::initialFocus(live_->description()); first && controls_[*first])
        controls_[*first]->setFocus(Qt::OtherFocusReason);
}

bool FormWindow::focusNextPrevChild(bool next) {
    if (!live_)
        return false;
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] && controls_[i]->hasFocus())
            current = i;
    const auto to = ui::nextInFocusOrder(live_->description(), current, !next);
    if (!to || !controls_[*to])
        return false;
    // Where the focus stays on the one control, the control itself sees that
    // the keyboard brought it (see its own focusNextPrevChild).
    controls_[*to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

namespace {

// How far the frame reaches around a window: the window's own once the
// desktop has framed it, else that of another framed window of the
// program, else none.
ui::FrameMargins frameOf(const QWidget& window) {
    const auto margins = [](const QWidget& w) -> std::optional<QMargins> {
        if (!w.isVisible() || !w.windowHandle())
            return std::nullopt;
        const QMargins m = w.windowHandle()->frameMargins();
        return m.isNull() ? std::nullopt : std::optional(m);
    };
    std::optional<QMargins> m = margins(window);
    for (QWidget* other : QApplication::topLevelWidgets())
        if (!m && other != &window && dynamic_cast<FormWindow*>(other))
            m = margins(*other);
    if (!m)
        return {};
    return {m->left(), m->top(), m->right(), m->bottom()};
}

ui::Rect toRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// A Wayland compositor that draws the windows' frames itself tells the
// toolkit nothing of them, and centres a window too large for the output,
// title bar and all, partly off it. Room is left for a title bar of a line
// of the desktop's text and its padding, and a thin border: more than sway
// or KWin takes, so that the whole frame lies on the output.
ui::FrameMargins compositorsFrame() {
    const int border = 4;
    return {border, QFontMetrics(QApplication::font()).height() + 8, border, border};
}

} // namespace

void FormWindow::placeAtDescribedRect() {
    if (!live_)
        return;
    const ui::Rect client = ui::pixelBox(live_->description(), layoutDpi);
    // The menu bar lies above the client area, so the window grows upwards
    // by its height and the client area keeps its full described size.
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    const ui::Rect described{client.x, client.y - menuHeight, client.width,
                             client.height + menuHeight};
    // On the screen where the window belongs, all of it in the area that is
    // free for windows: moved, or cut where it is larger than that area.
    QScreen* screen = QGuiApplication::screenAt(QPoint(client.x, client.y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    ui::Rect placed = described;
    if (screen) {
        ui::FrameMargins frame = frameOf(*this);
        placedWithFrame_ = frame != ui::FrameMargins{};
        if (!placedWithFrame_ && placedByTheCompositor())
            frame = compositorsFrame();
        placed = ui::fitToScreen(described, frame, toRect(screen->availableGeometry()));
    }
    if (placed.width < described.width || placed.height < described.height)
        scrollClientArea(client);
    setGeometry(placed.x, placed.y, placed.width, placed.height);
}

void FormWindow::scrollClientArea(const ui::Rect& client) {
    if (scroll_)
        return;
    // The canvas keeps its described size inside a scroll area, so that all
    // of it can still be reached; Tab scrolls to the control it moves to.
    takeCentralWidget();
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    canvas_->setMinimumSize(client.width, client.height);
    scroll_->setWidget(canvas_);
    setCentralWidget(scroll_);
}

bool FormWindow::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyMenuColours();
    // A frame that the toolkit draws itself is there once the window shows.
    // A deferred delete ends the window inside the call, so only the type
    // is looked at before it.
    const bool shown = event->type() == QEvent::Show;
    const bool result = QMainWindow::event(event);
    if (shown)
        frameMayHaveArrived();
    return result;
}

void FormWindow::frameMayHaveArrived() {
    // The first placement did not know the frame around the window; once it
    // is there, the window is fitted again with it, once. A frame that is
    // never told (a Wayland compositor's own) was allowed for at first.
    if (placedWithFrame_ || !live_ || !isVisible() || frameOf(*this) == ui::FrameMargins{})
        return;
    placeAtDescribedRect();
    frameArrival_.reset();
}

void FormWindow::detach() {
    live_ = nullptr;
    canvas_->detach();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The close box, the window menu's Close and the desktop's shortcut all
    // unload the window through the window table, which then destroys it.
    event->ignore();
    if (live_)
        events_.closeCommand(name_);
}

} // namespace quillora::qt
