#include "platform/qt/form_window.h"

#include "platform/qt/fonts.h"
#include "platform/qt/paint_executor.h"
#include "ui/example_object.h"
#include "ui/painter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace quillora::qt {
namespace {

// A button whose caption says nothing (the lesson menu's ".") is named for
// screen readers by the label on its row, to its right.
QString accessibleButtonName(const ui::WindowDescription& d, const ui::ControlDescription& b) {
    const QString caption = toQString(b.caption);
    for (const QChar ch : caption)
        if (ch.isLetterOrNumber())
            return caption;
    for (const ui::ControlDescription& c : d.controls)
        if (c.kind == ui::Kind::Label && c.top == b.top && c.left > b.left)
            return toQString(c.caption);
    return caption;
}

// Lines and shapes that name no colour take the desktop's text colour.
ui::DesktopColours desktopColours() {
    return {toColour(QApplication::palette().color(QPalette::WindowText))};
}

} // namespace

ClientCanvas::ClientCanvas(const ui::LiveWindow& live, QWidget* parent)
    : QWidget(parent), live_(&live), background_(live.description().backColor) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

const ui::PaintList& ClientCanvas::paintList() {
    if (live_ && revision_ != live_->revision()) {
        ops_ = ui::paintClientArea(*live_, programFonts(), desktopColours());
        revision_ = live_->revision();
    }
    return ops_;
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

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

ExampleObject::ExampleObject(const ui::ExamplePage& page, WindowEvents& events, QWidget* parent)
    : QWidget(parent), page_(page), events_(events) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const ui::PaintList& ExampleObject::paintList() {
    if (ops_.empty())
        ops_ = ui::paintExampleObject(page_, width(), height(), programFonts());
    return ops_;
}

void ExampleObject::paintEvent(QPaintEvent*) {
    QPainter p(this);
    execute(p, paintList(), programFonts());
    if (showFocus_) {
        // Keyboard users see where the focus is; a mouse user sees nothing.
        QPen pen(Qt::white, 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ExampleObject::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        events_.openExample(page_);
    event->accept();
}

void ExampleObject::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            events_.openExample(page_);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExampleObject::focusInEvent(QFocusEvent* event) {
    showFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void ExampleObject::focusOutEvent(QFocusEvent* event) {
    showFocus_ = false;
    update();
    QWidget::focusOutEvent(event);
}

FormWindow::FormWindow(ui::LiveWindow& live, WindowEvents& events)
    : name_(live.name()), live_(&live), events_(events) {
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
            auto* b = new PushButton(toQString(c.caption), canvas_);
            b->setFont(buttonFont);
            const std::string_view window = name_;
            const std::string_view control = c.name;
            const std::optional<int> index = c.index;
            connect(b, &QPushButton::clicked, b,
                    [this, window, control, index] { events_.click(window, control, index); });
            w = b;
        } else if (c.kind == ui::Kind::OLE && c.example) {
            w = new ExampleObject(*c.example, events_, canvas_);
        }
        if (!w)
            continue;
        w->setObjectName(toQString(c.name));
        if (c.kind == ui::Kind::CommandButton)
            w->setAccessibleName(accessibleButtonName(d, c));
        else if (c.example)
            w->setAccessibleName(toQString(c.example->fileName) +
                                 QStringLiteral(": example page, press Enter to open it"));
        const ui::Rect box = ui::pixelBox(c);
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
    describeForAssistiveTools();
    placeAtDescribedRect();
}

void FormWindow::describeForAssistiveTools() {
    if (!live_)
        return;
    QStringList texts;
    for (std::size_t i : ui::labelsInTabOrder(live_->description()))
        texts << toQString(live_->caption(i)).trimmed();
    canvas_->setAccessibleName(toQString(live_->description().caption));
    canvas_->setAccessibleDescription(texts.join(QLatin1Char('\n')));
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
}

void FormWindow::focusFirstControl() {
    if (!live_)
        return;
    if (const auto first = ui::initialFocus(live_->description()); first && controls_[*first])
        controls_[*first]->setFocus(Qt::OtherFocusReason);
}

void FormWindow::placeAtDescribedRect() {
    const ui::Rect client = ui::pixelBox(live_->description());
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
