#pragma once

#include "app/desktop.h"
#include "app/form_table.h"
#include "platform/qt/form_window.h"

#include <functional>
#include <map>

namespace quillora::qt {

// The window table's platform on Qt Widgets: one FormWindow per live window.
class QtDesktop : public app::Desktop, public WindowEvents {
  public:
    using PageOpener = std::function<void(const ui::ExamplePage&)>;

    explicit QtDesktop(PageOpener opener);
    ~QtDesktop() override;

    // The table that receives this desktop's events; set once, before start.
    void attach(app::FormTable& table) { table_ = &table; }

    FormWindow* window(std::string_view name) const;

    // app::Desktop
    void open(ui::LiveWindow& window) override;
    void raise(ui::LiveWindow& window) override;
    void captionChanged(ui::LiveWindow& window, std::size_t control) override;
    void close(ui::LiveWindow& window) override;
    void quit() override;
    bool quitRequested() const { return quitRequested_; }

    // WindowEvents
    void click(std::string_view window, std::string_view control,
               std::optional<int> index) override;
    void closeCommand(std::string_view window) override;
    void openExample(const ui::ExamplePage& page) override;

  private:
    app::FormTable* table_ = nullptr;
    PageOpener opener_;
    std::map<const ui::LiveWindow*, FormWindow*> windows_;
    bool quitRequested_ = false;
};

// Writes the page into the temporary folder and hands the file to the
// desktop's open service; on any failure nothing is opened.
void openExamplePage(const ui::ExamplePage& page);

} // namespace quillora::qt
