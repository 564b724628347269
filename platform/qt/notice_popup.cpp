/*
 * Shows a borderless tooltip-style label at its anchor widget and takes it away again. Showing
 * sizes and places the label, then installs an application-wide event filter and starts a timer;
 * whichever fires first leads to the same dismissal, which undoes both. The label can be shown
 * again at any time, whether or not it is still up.
 */
#include "platform/qt/notice_popup.h"

#include "platform/qt/desktop_contrast.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_cache.h"
#include "ui/placement.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimerEvent>

namespace quillora::qt {

NoticePopup::NoticePopup(QWidget* anchor)
    : QLabel(anchor, Qt::ToolTip | Qt::FramelessWindowHint), anchor_(anchor) {
    setObjectName(QStringLiteral("notice"));
    // Together with the missing focus policy this leaves the keyboard with the window the user is
    // working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    setFont(programFonts().get(ui::defaultFont).font());
}

void NoticePopup::showAt(const QString& text) {
    applyContrastPalette(*this, ui::ColourUse::NoticeBackground, ui::ColourUse::NoticeText);
    setText(text);
    // Wrapped to the readable width, or to the screen where that is less.
    const QScreen* screen = anchor_->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    const int width = std::min(ui::twipsToPixels(ui::noticeWidthTwips, layoutDpi), area.width());
    setFixedWidth(width);
    // The height follows from the wrapped text, so text, font and width must be set before it, and
    // the placement below needs both sizes.
    setFixedHeight(heightForWidth(width));
    const QPoint corner = anchor_->mapToGlobal(QPoint(0, 0));
    const ui::Rect placed =
        ui::placeNotice({corner.x(), corner.y(), anchor_->width(), anchor_->height()}, width,
                        height(), {area.x(), area.y(), area.width(), area.height()});
    move(placed.x, placed.y);
    // Hiding first makes a notice that is already up go through a full show again at its new
    // place.
    hide();
    show();
    raise();
    // The toolkit tells assistive tools of no tooltip window that shows, so
    // the notice says so itself, each time it shows.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    // Installing a filter that is already there only moves it to the front, and starting a running
    // timer restarts it, so repeated calls leave one filter and a full new period.
    qApp->installEventFilter(this);
    timeout_.start(timeoutMs_, this);
}

void NoticePopup::dismiss() {
    qApp->removeEventFilter(this);
    timeout_.stop();
    hide();
}

bool NoticePopup::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyContrastPalette(*this, ui::ColourUse::NoticeBackground, ui::ColourUse::NoticeText);
    return QLabel::event(event);
}

bool NoticePopup::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        dismiss();
        break;
    default:
        break;
    }
    // The key or click that ends the notice still goes on to the control it was meant for.
    return false;
}

void NoticePopup::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timeout_.timerId())
        dismiss();
    else
        QLabel::timerEvent(event);
}

} // namespace quillora::qt
