#pragma once

#include "platform/qt/paint_cache.h"
#include "ui/live_window.h"

#include <QWidget>

#include <vector>

namespace quillora::qt {

// The client area: the background and the graphical controls, painted from
// the window's paint list.
class Announcement;

class ClientCanvas : public QWidget {
  public:
    ClientCanvas(const ui::LiveWindow& live, QWidget* parent);
    void detach() { live_ = nullptr; }
    const ui::LiveWindow* live() const { return live_; }
    // The current paint list, made anew when its key changed, and how many
    // were made so far.
    const ui::PaintList& paintList();
    unsigned listsMade() const { return paint_.made(); }

    // What assistive tools find in the client area, in reading order: the
    // painted labels and pictures, and the windowed controls in their place.
    const std::vector<QObject*>& readingOrder() const { return readingOrder_; }
    void setReadingOrder(std::vector<QObject*> order) { readingOrder_ = std::move(order); }
    // A label's caption changed: repaint, and tell assistive tools, which
    // also hear the new text announced.
    void captionChanged(std::size_t control);
    // What the canvas announced last (About's greeting), once it announced.
    Announcement* announcement() const { return announcement_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    const ui::LiveWindow* live_;
    std::vector<QObject*> readingOrder_;
    ui::Colour background_;
    PaintCache paint_;
    Announcement* announcement_;
};

} // namespace quillora::qt
