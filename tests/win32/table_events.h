#pragma once

#include "app/events.h"
#include "app/form_table.h"

#include <memory>

namespace quillora::testing {

// Clicks and close commands go to the window table; pages open nowhere.
class TableEvents : public app::WindowEvents {
  public:
    explicit TableEvents(app::FormTable& table) : table_(table) {}
    void click(std::string_view window, std::string_view control) override {
        table_.click(window, control);
    }
    void closeCommand(std::string_view window) override { table_.closeCommand(window); }
    void openExample(std::string_view, std::size_t,
                     std::shared_ptr<app::PendingActivation>) override {}

  private:
    app::FormTable& table_;
};

} // namespace quillora::testing
