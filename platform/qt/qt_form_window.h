#pragma once

#include "app/events.h"
#include "platform/qt/client_canvas.h"
#include "platform/qt/frame_arrival.h"
#include "ui/live_window.h"

#include <QMainWindow>
#include <QScrollArea>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

namespace quillora::qt {

// One top-level window of the program, built from a live window: its menu
// bar above a client area of exactly the described size, the canvas, and the
// windowed controls stacked with the earlier listed in front.
class FormWindow : public QMainWindow {
  public:
    FormWindow(ui::LiveWindow& live, app::WindowEvents& events);

    std::string_view name() const { return name_; }
    // What a screen reader says of the window besides its caption.
    ui::Caption description() const { return description_; }
    ClientCanvas* canvas() const { return canvas_; }
    void focusFirstControl();
    // Places the window so that its client area is the described rectangle,
    // moved or cut where that would leave the screen's free area.
    void placeAtDescribedRect();
    // The scroll area around the canvas of a window cut to the screen.
    QScrollArea* scrollArea() const { return scroll_; }
    void captionChanged(std::size_t control) { canvas_->captionChanged(control); }
    // Shows the control's notice as the live window now holds it.
    void noticeChanged(std::size_t control);
    // The live window is gone: from now on the widget only waits for deletion.
    void detach();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Shift+Tab from any of the window's controls: the next control
    // in the core's focus order, round at both ends.
    bool focusNextPrevChild(bool next) override;

  private:
    void buildMenu(const ui::WindowDescription& d);
    // The push buttons and example objects; the other controls are painted.
    void buildControls(const ui::WindowDescription& d);
    QWidget* buildControl(const ui::WindowDescription& d, std::size_t control);
    void buildAccessibleItems(const ui::LiveWindow& live);
    // The menu bar and its menus in the system's colours under high contrast.
    void applyMenuColours();
    void scrollClientArea(const ui::Rect& client);
    // Fits the window again once the frame around it is known.
    void frameMayHaveArrived();

    std::string_view name_;
    ui::Caption description_;
    ui::LiveWindow* live_;
    app::WindowEvents& events_;
    ClientCanvas* canvas_;
    QScrollArea* scroll_ = nullptr;
    bool placedWithFrame_ = false;
    std::unique_ptr<FrameArrival> frameArrival_; // until then
    std::vector<QWidget*> controls_;             // by description index; null for graphical
};

} // namespace quillora::qt
