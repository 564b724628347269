#pragma once

#include "app/events.h"
#include "ui/example_page.h"
#include "ui/focus_cue.h"
#include "ui/live_window.h"
#include "ui/paint_ops.h"
#include "ui/painter.h"

#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <string_view>
#include <vector>

namespace quillora::qt {

// What a paint list was made for. A list is made anew when any of it
// changes: a caption (the revision), the resolution, the desktop's colours
// (a palette change) or the faces chosen for the screen (a screen change).
struct PaintKey {
    unsigned revision = 0;
    int dpi = 0;
    ui::DesktopColours colours;
    qreal deviceScale = 0;
    QSize size;
    friend bool operator==(const PaintKey&, const PaintKey&) = default;
};

// The client area: the background and the graphical controls, painted from
// the window's paint list.
class ClientCanvas : public QWidget {
  public:
    ClientCanvas(const ui::LiveWindow& live, QWidget* parent);
    void detach() { live_ = nullptr; }
    const ui::LiveWindow* live() const { return live_; }
    // The current paint list, made anew when its key changed.
    const ui::PaintList& paintList();

    // What assistive tools find in the client area, in reading order: the
    // painted labels and pictures, and the windowed controls in their place.
    const std::vector<QObject*>& readingOrder() const { return readingOrder_; }
    void setReadingOrder(std::vector<QObject*> order) { readingOrder_ = std::move(order); }
    // A label's caption changed: repaint, and tell assistive tools.
    void captionChanged(std::size_t control);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    const ui::LiveWindow* live_;
    std::vector<QObject*> readingOrder_;
    ui::Colour background_;
    ui::PaintList ops_;
    std::optional<PaintKey> key_;
};

// Whether a control shows the focus cue, by how the focus came to it: the
// core's rule decides when the focus moves; when it only comes back with
// its window or from a menu, the cue stays as it was.
class FocusCueState {
  public:
    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);
    // Tab found no other control, so the keyboard brought the focus back.
    void keptByTab();
    bool shown(const QWidget& control) const { return shown_ && control.hasFocus(); }

  private:
    bool shown_ = false;
};

// Draws the cue along the inside of the control's edges.
void drawFocusCue(QPainter& painter, const QRect& rect, const ui::FocusCue& cue);

// A push button that the keys of ui::keyEffect press while it has the focus.
// It is never a default button. When the keyboard brings the focus, it
// shows the focus cue over the toolkit's look.
class PushButton : public QPushButton {
  public:
    PushButton(const QString& caption, ui::Colour window, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    ui::Colour window_;
    FocusCueState cue_;
};

// The example object: a picture standing for one example page. The
// double-clicks and keys that the core's input rules say open it are
// reported as openExample; a single click only gives it the focus.
class ExampleObject : public QWidget {
  public:
    ExampleObject(const ui::ExamplePage& page, app::WindowEvents& events, std::string_view window,
                  std::size_t control, ui::Colour face, ui::Colour windowColour, QWidget* parent);
    const ui::PaintList& paintList();
    // Shows the control's notice as its tooltip and accessible description;
    // an empty text takes them away.
    void showNotice(const QString& text);
    // Opens the page, as a double-click does.
    void open();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    const ui::ExamplePage& page_;
    app::WindowEvents& events_;
    std::string_view window_;
    std::size_t control_;
    ui::PaintList ops_;
    std::optional<PaintKey> key_;
    ui::FocusCue focusCue_;
    FocusCueState cue_;
};

// One top-level window of the program, built from a live window: its menu
// bar above a client area of exactly the described size, the canvas, and the
// windowed controls stacked with the earlier listed in front.
class FormWindow : public QMainWindow {
  public:
    FormWindow(ui::LiveWindow& live, app::WindowEvents& events);

    std::string_view name() const { return name_; }
    ClientCanvas* canvas() const { return canvas_; }
    void focusFirstControl();
    // Places the window so that its client area is the described rectangle.
    void placeAtDescribedRect();
    void captionChanged(std::size_t control) { canvas_->captionChanged(control); }
    // Shows the control's notice as the live window now holds it.
    void noticeChanged(std::size_t control);
    // The live window is gone: from now on the widget only waits for deletion.
    void detach();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenu(const ui::WindowDescription& d);

    std::string_view name_;
    ui::LiveWindow* live_;
    app::WindowEvents& events_;
    ClientCanvas* canvas_;
    std::vector<QWidget*> controls_; // by description index; null for graphical
};

} // namespace quillora::qt
