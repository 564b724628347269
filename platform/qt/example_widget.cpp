#include "platform/qt/example_widget.h"

#include "platform/qt/client_canvas.h"
#include "platform/qt/desktop_contrast.h"
#include "platform/qt/fonts.h"
#include "platform/qt/input_mapping.h"
#include "platform/qt/launch_token.h"
#include "platform/qt/paint_executor.h"
#include "ui/example_object.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quillora::qt {

ExampleWidget::ExampleWidget(const ui::ExamplePage& page, app::WindowEvents& events,
                             std::string_view window, std::size_t control, ui::Colour face,
                             ui::Colour windowColour, ClientCanvas& canvas)
    : QWidget(&canvas), page_(page), events_(events), window_(window), control_(control),
      canvas_(canvas), face_(face), windowColour_(windowColour), cue_(events) {
    setFocusPolicy(Qt::StrongFocus);
    // Not opaque: the window's own labels and rules under the box are
    // painted first, and the picture over them.
}

void ExampleWidget::showNotice(const QString& text) {
    // The toolkit wraps a tooltip only when it is rich text; as plain text
    // the whole notice would run along one line, wider than many screens.
    setToolTip(text.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()));
    setAccessibleDescription(text);
    if (text.isEmpty()) {
        if (popup_)
            popup_->dismiss();
        return;
    }
    if (!popup_)
        popup_ = new NoticePopup(this);
    popup_->showAt(text);
}

const ui::PaintList& ExampleWidget::paintList() {
    return paint_.get(currentKey(0, size()), [this](const PaintKey& key) {
        return ui::paintExampleObject(page_, width(), height(), programFonts(), key.dpi);
    });
}

const ui::PaintList& ExampleWidget::wordsOver() {
    const ui::PaintList& window = canvas_.paintList();
    const QRect box = geometry();
    if (!words_ || words_->list != canvas_.listsMade() || words_->box != box)
        words_ = Words{canvas_.listsMade(), box,
                       ui::wordsInBox(window, {box.x(), box.y(), box.width(), box.height()})};
    return words_->ops;
}

bool ExampleWidget::event(QEvent* event) {
    if (changesThePaint(*event))
        update();
    return QWidget::event(event);
}

void ExampleWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    execute(p, paintList(), programFonts());
    // The words of the labels the box meets go over the picture.
    execute(p, wordsOver(), programFonts());
    // Keyboard users see where the focus is; a mouse user sees nothing.
    if (cue_.shown(*this)) {
        const ui::SystemColours desktop = desktopColours();
        drawFocusCue(
            p, rect(),
            ui::focusCue(ui::shownColour(face_, ui::ColourUse::ObjectBox, desktop),
                         ui::shownColour(windowColour_, ui::ColourUse::WindowBackground, desktop),
                         desktop));
    }
}

// The desktop's token is asked for here, with the input that opens the page.
void ExampleWidget::open() { events_.openExample(window_, control_, activationForInput(*this)); }

void ExampleWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const auto button = pointerButton(event->button()); button && ui::doubleClickOpens(*button))
        open();
    event->accept();
}

void ExampleWidget::keyPressEvent(QKeyEvent* event) {
    const ui::KeyPress key = keyPress(*event);
    if (!ui::isActionKey(ui::Kind::OLE, key.key)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (ui::keyEffect(ui::Kind::OLE, key) == ui::KeyEffect::Open)
        open();
    event->accept();
}

void ExampleWidget::focusInEvent(QFocusEvent* event) {
    cue_.focusIn(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void ExampleWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

// The notice goes with the object: when its window closes or is minimised.
void ExampleWidget::hideEvent(QHideEvent* event) {
    if (popup_)
        popup_->dismiss();
    QWidget::hideEvent(event);
}

// In a lesson window the example object is the only control that takes the
// focus, so Tab keeps it there: the keyboard has still brought it.
bool ExampleWidget::focusNextPrevChild(bool next) {
    const bool moved = QWidget::focusNextPrevChild(next);
    if (hasFocus()) {
        cue_.keptByTab();
        update();
    }
    return moved;
}

} // namespace quillora::qt
