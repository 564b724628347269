#pragma once

#include "ui/example_page.h"
#include "ui/live_window.h"
#include "ui/paint_ops.h"

#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <string_view>
#include <vector>

namespace quillora::qt {

// Where a window's widgets send what the user does: clicks and close
// commands go to the window table by name; an example object opens its page.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    virtual void click(std::string_view window, std::string_view control,
                       std::optional<int> index) = 0;
    virtual void closeCommand(std::string_view window) = 0;
    virtual void openExample(const ui::ExamplePage& page) = 0;
};

// Events that go nowhere, for drawing windows that nobody uses: the
// screenshot command, and tests and benchmarks of the drawing alone.
class NoWindowEvents : public WindowEvents {
  public:
    void click(std::string_view, std::string_view, std::optional<int>) override {}
    void closeCommand(std::string_view) override {}
    void openExample(const ui::ExamplePage&) override {}
};

// The client area: the background and the graphical controls, painted from
// the window's paint list.
class ClientCanvas : public QWidget {
  public:
    ClientCanvas(const ui::LiveWindow& live, QWidget* parent);
    void detach() { live_ = nullptr; }
    // The current paint list, made anew after a caption changed.
    const ui::PaintList& paintList();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const ui::LiveWindow* live_;
    ui::Colour background_;
    ui::PaintList ops_;
    std::optional<unsigned> revision_;
};

// A push button that is pressed by Space, as every button is, and also by
// Return and Enter while it has the focus, once per key press. It is never
// a default button.
class PushButton : public QPushButton {
  public:
    PushButton(const QString& caption, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The example object: a picture standing for one example page. A left
// double-click opens the page; so do Return, Enter and Space while it has the
// focus, for keyboard users. A single click only gives it the focus.
class ExampleObject : public QWidget {
  public:
    ExampleObject(const ui::ExamplePage& page, WindowEvents& events, QWidget* parent);
    const ui::PaintList& paintList();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    const ui::ExamplePage& page_;
    WindowEvents& events_;
    ui::PaintList ops_;
    bool showFocus_ = false;
};

// One top-level window of the program, built from a live window: its menu
// bar above a client area of exactly the described size, the canvas, and the
// windowed controls stacked with the earlier listed in front.
class FormWindow : public QMainWindow {
  public:
    FormWindow(ui::LiveWindow& live, WindowEvents& events);

    std::string_view name() const { return name_; }
    ClientCanvas* canvas() const { return canvas_; }
    void focusFirstControl();
    // Places the window so that its client area is the described rectangle.
    void placeAtDescribedRect();
    void captionChanged() {
        canvas_->update();
        describeForAssistiveTools();
    }
    // The live window is gone: from now on the widget only waits for deletion.
    void detach();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenu(const ui::WindowDescription& d);
    // The labels are painted, not widgets, so their texts are handed to
    // screen readers as the client area's description, in TabIndex order.
    void describeForAssistiveTools();

    std::string_view name_;
    ui::LiveWindow* live_;
    WindowEvents& events_;
    ClientCanvas* canvas_;
    std::vector<QWidget*> controls_; // by description index; null for graphical
};

} // namespace quillora::qt
