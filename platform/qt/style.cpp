#include "platform/qt/style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>

namespace quillora::qt {
namespace {

// Two chevrons pointing right, or down, in the button text's colour: the
// extension button's picture, drawn at whatever size it is asked for.
class ChevronsEngine : public QIconEngine {
  public:
    explicit ChevronsEngine(bool down) : down_(down) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette palette = QGuiApplication::palette();
        const QColor ink = palette.color(
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ink, qMax(1.0, rect.width() / 10.0)));
        painter->translate(rect.center());
        if (down_)
            painter->rotate(90);
        const qreal s = rect.width() / 8.0;
        for (const qreal x : {-2 * s, s / 2}) {
            const QPointF points[3] = {{x, -2 * s}, {x + 1.5 * s, 0}, {x, 2 * s}};
            painter->drawPolyline(points, 3);
        }
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The engine's own default leaves the pixmap's pixels unset.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new ChevronsEngine(down_); }

  private:
    bool down_;
};

// With no base style given, the proxy takes the one the application would
// have chosen itself (a -style argument, else the desktop's).
class DrawnIconsStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton ||
            icon == SP_ToolBarVerticalExtensionButton)
            return QIcon(new ChevronsEngine(icon == SP_ToolBarVerticalExtensionButton));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

void useStyleWithDrawnIcons() {
    if (!dynamic_cast<const DrawnIconsStyle*>(QApplication::style()))
        QApplication::setStyle(new DrawnIconsStyle);
}

} // namespace quillora::qt
