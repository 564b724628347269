#pragma once

#include "app/events.h"
#include "ui/focus_cue.h"

#include <QObject>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace quillora::qt {

// A control's view of the program's focus cue (ui::FocusCueRule), which all
// windows share: the control reports how the focus came to it and shows the
// cue while it has the focus and the program's last input was a key.
class FocusCueState {
  public:
    explicit FocusCueState(app::WindowEvents& events) : events_(events) {}
    void focusIn(Qt::FocusReason reason);
    // Tab found no other control, so the keyboard brought the focus back.
    void keptByTab();
    bool shown(const QWidget& control) const {
        return events_.focusCue().shown() && control.hasFocus();
    }

  private:
    app::WindowEvents& events_;
};

// Watches every key and pointer press that reaches the application, in any
// of its windows and menus, as the program's input; when the cue comes or
// goes, the control with the focus is drawn again.
class InputWatcher : public QObject {
  public:
    explicit InputWatcher(app::WindowEvents& events);
    ~InputWatcher() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    app::WindowEvents& events_;
};

// Draws the cue along the inside of the control's edges.
void drawFocusCue(QPainter& painter, const QRect& rect, const ui::FocusCue& cue);

} // namespace quillora::qt
