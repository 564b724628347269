#pragma once

#include "platform/qt/focus_cue_state.h"
#include "ui/paint_ops.h"
#include "ui/system_colours.h"

#include <QPushButton>

namespace quillora::qt {

// A push button that the keys of ui::keyEffect press while it has the focus.
// It is never a default button. When the keyboard brings the focus, it
// shows the focus cue over the toolkit's look, or over its own flat look in
// the system's colours under high contrast.
class PushButton : public QPushButton {
  public:
    PushButton(const QString& caption, ui::Colour window, app::WindowEvents& events,
               QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void paintInSystemColours(const ui::SystemColours& desktop);

    ui::Colour window_;
    FocusCueState cue_;
};

} // namespace quillora::qt
