/*
 * Builds the key that a paint list is cached under and picks out the events after which that key
 * may differ.
 */
#include "platform/qt/paint_cache.h"

#include "platform/qt/desktop_contrast.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_executor.h"

#include <QApplication>
#include <QPalette>

namespace quillora::qt {
PaintKey currentKey(unsigned revision, QSize size) {
    return {revision, layoutDpi, desktopColours(), QtFonts::deviceScale(), size};
}

bool changesThePaint(const QEvent& event) {
    switch (event.type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Qt has this event type only from 6.6 on, hence the version test around it.
    case QEvent::DevicePixelRatioChange:
#endif
        return true;
    default:
        return false;
    }
}

} // namespace quillora::qt
