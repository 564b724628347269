#pragma once

#include "app/events.h"
#include "platform/qt/focus_cue_state.h"
#include "platform/qt/notice_popup.h"
#include "platform/qt/paint_cache.h"
#include "ui/example_page.h"

#include <QWidget>

#include <optional>
#include <string_view>

namespace quillora::qt {

class ClientCanvas;

// The widget of an example object: a picture standing for one example
// page. The double-clicks and keys that the core's input rules say open it
// are reported as openExample; a single click only gives it the focus.
class ExampleWidget : public QWidget {
  public:
    ExampleWidget(const ui::ExamplePage& page, app::WindowEvents& events, std::string_view window,
                  std::size_t control, ui::Colour face, ui::Colour windowColour,
                  ClientCanvas& canvas);
    const ui::PaintList& paintList();
    // Shows the control's notice beside it and keeps it as its tooltip and
    // accessible description; an empty text takes them away.
    void showNotice(const QString& text);
    // The notice beside the object, while one is set.
    NoticePopup* noticePopup() const { return popup_; }
    // Opens the page, as a double-click does.
    void open();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    // The words of the canvas's labels that the box meets, in the box.
    const ui::PaintList& wordsOver();

    const ui::ExamplePage& page_;
    app::WindowEvents& events_;
    std::string_view window_;
    std::size_t control_;
    PaintCache paint_;
    // The window it lies in, and the words taken from its paint list: kept
    // until the canvas makes a new list or the box moves.
    ClientCanvas& canvas_;
    struct Words {
        unsigned list = 0;
        QRect box;
        ui::PaintList ops;
    };
    std::optional<Words> words_;
    // The described colours of its box and of its window.
    ui::Colour face_;
    ui::Colour windowColour_;
    FocusCueState cue_;
    NoticePopup* popup_ = nullptr;
};

} // namespace quillora::qt
