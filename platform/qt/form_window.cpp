#include "platform/qt/form_window.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_executor.h"
#include "ui/example_object.h"
#include "ui/input.h"
#include "ui/painter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace quillora::qt {
namespace {

// A key as the core's input rules know it. The keypad's Enter comes with
// the keypad flag, which is not a modifier that the user holds down.
ui::KeyPress keyPress(const QKeyEvent& event) {
    ui::Key key = ui::Key::Other;
    switch (event.key()) {
    case Qt::Key_Return:
        key = ui::Key::Return;
        break;
    case Qt::Key_Enter:
        key = ui::Key::Enter;
        break;
    case Qt::Key_Space:
        key = ui::Key::Space;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        key = ui::Key::Tab;
        break;
    default:
        break;
    }
    return {key, (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier, event.isAutoRepeat()};
}

std::optional<ui::PointerButton> pointerButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return ui::PointerButton::Left;
    case Qt::MiddleButton:
        return ui::PointerButton::Middle;
    case Qt::RightButton:
        return ui::PointerButton::Right;
    default:
        return std::nullopt;
    }
}

ui::FocusReason focusReason(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return ui::FocusReason::Keyboard;
    case Qt::MouseFocusReason:
        return ui::FocusReason::Pointer;
    default:
        return ui::FocusReason::Program;
    }
}

// Lines and shapes that name no colour take the desktop's text colour.
ui::DesktopColours desktopColours() {
    return {toColour(QApplication::palette().color(QPalette::WindowText))};
}

// The toolkit scales logical pixels to the screen, so the layout is always
// at 96 dpi.
constexpr int layoutDpi = ui::logicalDpi;

PaintKey currentKey(unsigned revision, QSize size) {
    return {revision, layoutDpi, desktopColours(), QtFonts::deviceScale(), size};
}

// A palette or screen change: the next paint makes a new list.
bool changesThePaint(const QEvent& event) {
    switch (event.type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        return true;
    default:
        return false;
    }
}

} // namespace

ClientCanvas::ClientCanvas(const ui::LiveWindow& live, QWidget* parent)
    : QWidget(parent), live_(&live), background_(live.description().backColor) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

const ui::PaintList& ClientCanvas::paintList() {
    if (!live_)
        return ops_;
    // The list covers the described client area whatever the widget's size.
    const PaintKey key = currentKey(live_->revision(), {});
    if (key_ != key) {
        ops_ = ui::paintClientArea(*live_, programFonts(), key.colours, key.dpi);
        key_ = key;
    }
    return ops_;
}

void ClientCanvas::captionChanged(std::size_t control) {
    update();
    if (!live_)
        return;
    for (const ui::AccessibleItem& now : ui::accessibleItems(*live_, layoutDpi)) {
        if (now.control != control)
            continue;
        for (QObject* o : readingOrder_)
            if (auto* item = dynamic_cast<PaintedItem*>(o); item && item->item().control == control)
                item->captionChanged(live_->caption(control), now.name);
    }
}

bool ClientCanvas::event(QEvent* event) {
    if (changesThePaint(*event))
        update();
    return QWidget::event(event);
}

void ClientCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An enlarged window shows its background in the new area; nothing moves.
    p.fillRect(rect(), toQColor(background_));
    // A closed window may still get a paint before it is deleted; its texts
    // are gone by then, so only the background is drawn.
    if (live_)
        execute(p, paintList(), programFonts());
}

void FocusCueState::focusIn(Qt::FocusReason reason) {
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        shown_ = ui::showsFocusCue(focusReason(reason));
}

void FocusCueState::focusOut(Qt::FocusReason reason) {
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        shown_ = false;
}

void FocusCueState::keptByTab() { shown_ = ui::showsFocusCue(ui::FocusReason::Keyboard); }

void drawFocusCue(QPainter& painter, const QRect& rect, const ui::FocusCue& cue) {
    const int w = cue.width;
    const QRect outer = rect;
    const QRect inner = rect.adjusted(w, w, -w, -w);
    painter.save();
    painter.setPen(Qt::NoPen);
    const auto ring = [&](const QRect& r, ui::Colour colour) {
        painter.setBrush(toQColor(colour));
        painter.drawRect(r.x(), r.y(), r.width(), w);
        painter.drawRect(r.x(), r.bottom() - w + 1, r.width(), w);
        painter.drawRect(r.x(), r.y() + w, w, r.height() - 2 * w);
        painter.drawRect(r.right() - w + 1, r.y() + w, w, r.height() - 2 * w);
    };
    ring(outer, cue.outer);
    if (cue.inner != cue.outer)
        ring(inner, cue.inner);
    painter.restore();
}

PushButton::PushButton(const QString& caption, ui::Colour window, QWidget* parent)
    : QPushButton(caption, parent), window_(window) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!cue_.shown(*this))
        return;
    QPainter p(this);
    drawFocusCue(p, rect(), ui::focusCue(toColour(palette().color(QPalette::Button)), window_));
}

void PushButton::focusInEvent(QFocusEvent* event) {
    cue_.focusIn(event->reason());
    QPushButton::focusInEvent(event);
}

void PushButton::focusOutEvent(QFocusEvent* event) {
    cue_.focusOut(event->reason());
    QPushButton::focusOutEvent(event);
}

bool PushButton::focusNextPrevChild(bool next) {
    const bool moved = QPushButton::focusNextPrevChild(next);
    if (hasFocus()) {
        cue_.keptByTab();
        update();
    }
    return moved;
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    const ui::KeyPress key = keyPress(*event);
    // The button's keys never reach the toolkit's own handling, which would
    // press it by Space with a modifier too.
    if (!ui::isActionKey(ui::Kind::CommandButton, key.key)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (ui::keyEffect(ui::Kind::CommandButton, key) == ui::KeyEffect::Press)
        click();
    event->accept();
}

ExampleObject::ExampleObject(const ui::ExamplePage& page, app::WindowEvents& events,
                             std::string_view window, std::size_t control, ui::Colour face,
                             ui::Colour windowColour, QWidget* parent)
    : QWidget(parent), page_(page), events_(events), window_(window), control_(control),
      focusCue_(ui::focusCue(face, windowColour)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ExampleObject::showNotice(const QString& text) {
    setToolTip(text);
    setAccessibleDescription(text);
}

const ui::PaintList& ExampleObject::paintList() {
    const PaintKey key = currentKey(0, size());
    if (key_ != key) {
        ops_ = ui::paintExampleObject(page_, width(), height(), programFonts(), key.dpi);
        key_ = key;
    }
    return ops_;
}

bool ExampleObject::event(QEvent* event) {
    if (changesThePaint(*event))
        update();
    return QWidget::event(event);
}

void ExampleObject::paintEvent(QPaintEvent*) {
    QPainter p(this);
    execute(p, paintList(), programFonts());
    // Keyboard users see where the focus is; a mouse user sees nothing.
    if (cue_.shown(*this))
        drawFocusCue(p, rect(), focusCue_);
}

void ExampleObject::open() { events_.openExample(window_, control_); }

void ExampleObject::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const auto button = pointerButton(event->button()); button && ui::doubleClickOpens(*button))
        open();
    event->accept();
}

void ExampleObject::keyPressEvent(QKeyEvent* event) {
    const ui::KeyPress key = keyPress(*event);
    if (!ui::isActionKey(ui::Kind::OLE, key.key)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (ui::keyEffect(ui::Kind::OLE, key) == ui::KeyEffect::Open)
        open();
    event->accept();
}

void ExampleObject::focusInEvent(QFocusEvent* event) {
    cue_.focusIn(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void ExampleObject::focusOutEvent(QFocusEvent* event) {
    cue_.focusOut(event->reason());
    update();
    QWidget::focusOutEvent(event);
}

// In a lesson window the example object is the only control that takes the
// focus, so Tab keeps it there: the keyboard has still brought it.
bool ExampleObject::focusNextPrevChild(bool next) {
    const bool moved = QWidget::focusNextPrevChild(next);
    if (hasFocus()) {
        cue_.keptByTab();
        update();
    }
    return moved;
}

FormWindow::FormWindow(ui::LiveWindow& live, app::WindowEvents& events)
    : name_(live.name()), live_(&live), events_(events) {
    installAccessibility();
    const ui::WindowDescription& d = live.description();
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(toQString(d.caption));
    setWindowIcon(qt::windowIcon(d.icon));
    setObjectName(toQString(d.name));
    if (!d.menu.empty())
        buildMenu(d);

    canvas_ = new ClientCanvas(live, this);
    canvas_->setObjectName(QStringLiteral("client"));
    setCentralWidget(canvas_);

    QtFonts& fonts = programFonts();
    const QFont buttonFont = fonts.get(ui::defaultFont).font();
    controls_.assign(d.controls.size(), nullptr);
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ui::ControlDescription& c = d.controls[i];
        QWidget* w = nullptr;
        if (c.kind == ui::Kind::CommandButton) {
            auto* b = new PushButton(toQString(c.caption), d.backColor, canvas_);
            b->setFont(buttonFont);
            const std::string_view window = name_;
            const std::string_view control = c.name;
            const std::optional<int> index = c.index;
            connect(b, &QPushButton::clicked, b,
                    [this, window, control, index] { events_.click(window, control, index); });
            w = b;
        } else if (c.kind == ui::Kind::OLE && c.example) {
            w = new ExampleObject(*c.example, events_, name_, i, c.backColor.value_or(d.backColor),
                                  d.backColor, canvas_);
        }
        if (!w)
            continue;
        w->setObjectName(toQString(c.name));
        const ui::Rect box = ui::pixelBox(c, layoutDpi);
        w->setGeometry(box.x, box.y, box.width, box.height);
        controls_[i] = w;
    }
    // Of two overlapping windowed controls the earlier listed lies in front.
    for (std::size_t i = controls_.size(); i-- > 0;)
        if (controls_[i])
            controls_[i]->raise();

    QWidget* previous = nullptr;
    for (std::size_t i : ui::focusOrder(d)) {
        if (!controls_[i])
            continue;
        if (previous)
            setTabOrder(previous, controls_[i]);
        previous = controls_[i];
    }
    // The painted labels and pictures get objects of their own, so that
    // screen readers find every text where it stands on the screen.
    std::vector<QObject*> order;
    for (ui::AccessibleItem& item : ui::accessibleItems(live, layoutDpi)) {
        if (QWidget* control = controls_[item.control]) {
            control->setAccessibleName(toQString(item.name));
            control->setAccessibleDescription(toQString(item.description));
            order.push_back(control);
        } else {
            order.push_back(new PaintedItem(*canvas_, std::move(item)));
        }
    }
    canvas_->setReadingOrder(std::move(order));
    canvas_->setAccessibleName(toQString(d.caption));
    placeAtDescribedRect();
}

void FormWindow::noticeChanged(std::size_t control) {
    if (!live_ || control >= controls_.size())
        return;
    if (auto* object = dynamic_cast<ExampleObject*>(controls_[control])) {
        const std::string_view notice = live_->notice(control);
        object->showNotice(
            QFile::decodeName(QByteArray(notice.data(), static_cast<qsizetype>(notice.size()))));
    }
}

void FormWindow::buildMenu(const ui::WindowDescription& d) {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    for (const ui::MenuItemDescription& top : d.menu) {
        QMenu* menu = bar->addMenu(toQString(top.caption));
        menu->setObjectName(toQString(top.name));
        for (const ui::MenuItemDescription& item : top.items) {
            QAction* action = menu->addAction(toQString(item.caption));
            action->setObjectName(toQString(item.name));
            const std::string_view window = name_;
            const std::string_view control = item.name;
            connect(action, &QAction::triggered, this,
                    [this, window, control] { events_.click(window, control, std::nullopt); });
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
        bar->setActiveAction(menus.first());
        if (QMenu* first = menus.first()->menu(); first && !first->actions().isEmpty())
            first->setActiveAction(first->actions().first());
    });
    addAction(openMenu);
}

void FormWindow::focusFirstControl() {
    if (!live_)
        return;
    if (const auto first = ui::initialFocus(live_->description()); first && controls_[*first])
        controls_[*first]->setFocus(Qt::OtherFocusReason);
}

void FormWindow::placeAtDescribedRect() {
    const ui::Rect client = ui::pixelBox(live_->description(), layoutDpi);
    // The menu bar lies above the client area, so the window grows upwards
    // by its height and the client area keeps its full described size.
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    setGeometry(client.x, client.y - menuHeight, client.width, client.height + menuHeight);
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
