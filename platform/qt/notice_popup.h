#pragma once

#include "ui/placement.h"

#include <QBasicTimer>
#include <QLabel>

namespace quillora::qt {

// A notice shown at a control, where the user is looking: a small window
// beside it that needs no hovering, its text wrapped to a readable width
// and kept on the screen. It goes with the next key or click anywhere in
// the program, or after ui::noticeShownMs. To assistive tools it is a
// notification that appears, so a screen reader reads it out when it shows.
class NoticePopup : public QLabel {
  public:
    explicit NoticePopup(QWidget* anchor);

    // Shows the text at the anchor, or shows it again there.
    void showAt(const QString& text);
    void dismiss();

    // How long a notice stays when nothing else takes it away, in place of
    // ui::noticeShownMs.
    void setTimeout(int ms) { timeoutMs_ = ms; }

  protected:
    // Takes the system's colours again when they change.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    QWidget* anchor_;
    QBasicTimer timeout_;
    int timeoutMs_ = ui::noticeShownMs;
};

} // namespace quillora::qt
