#include "platform/qt/client_canvas.h"

#include "platform/qt/desktop_contrast.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_executor.h"
#include "platform/qt/qt_accessibility.h"
#include "ui/accessibility.h"

#include <QPainter>

namespace quillora::qt {

ClientCanvas::ClientCanvas(const ui::LiveWindow& live, QWidget* parent)
    : QWidget(parent), live_(&live), background_(live.description().backColor),
      announcement_(new Announcement(*this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

const ui::PaintList& ClientCanvas::paintList() {
    if (!live_)
        return paint_.last();
    // The list covers the described client area whatever the widget's size.
    return paint_.get(currentKey(live_->revision(), {}), [this](const PaintKey& key) {
        return ui::paintClientArea(*live_, programFonts(), key.colours, key.dpi);
    });
}

void ClientCanvas::captionChanged(std::size_t control) {
    update();
    if (!live_)
        return;
    for (ui::AccessibleItem& now : ui::accessibleItems(*live_, layoutDpi)) {
        if (now.control != control)
            continue;
        announcement_->announce(toQString(now.name), now.box);
        for (QObject* o : readingOrder_)
            if (auto* item = dynamic_cast<PaintedItem*>(o); item && item->item().control == control)
                item->captionChanged(std::move(now));
        break;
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
    p.fillRect(rect(), toQColor(ui::shownColour(background_, ui::ColourUse::WindowBackground,
                                                desktopColours())));
    // A closed window may still get a paint before it is deleted; its texts
    // are gone by then, so only the background is drawn.
    if (live_)
        execute(p, paintList(), programFonts());
}

} // namespace quillora::qt
