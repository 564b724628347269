/*
 * Each request the table makes becomes one line of text in `log`, in call order, so a test can
 * compare a whole sequence with plain strings such as "open Form1". Beside it, `open_` holds the
 * windows opened and not yet closed; its pointers are borrowed, not owned.
 */
#pragma once

#include "app/window_system.h"

#include <string>
#include <vector>

namespace quillora::testing {

// A window system that keeps no windows, only a log of what the table asked of it.
class RecordingWindowSystem : public app::WindowSystem {
  public:
    std::vector<std::string> log;
    std::vector<const ui::LiveWindow*> open_;
    bool quitCalled = false;

    void open(ui::LiveWindow& w) override {
        log.push_back("open " + std::string(w.name()));
        open_.push_back(&w);
    }
    void raise(ui::LiveWindow& w) override { log.push_back("raise " + std::string(w.name())); }
    void captionChanged(ui::LiveWindow& w, std::size_t control) override {
        log.push_back("caption " + std::string(w.name()) + " " +
                      std::string(w.description().controls[control].name));
    }
    void noticeChanged(ui::LiveWindow& w, std::size_t control) override {
        log.push_back("notice " + std::string(w.name()) + " " +
                      std::string(w.description().controls[control].name));
    }
    void close(ui::LiveWindow& w) override {
        log.push_back("close " + std::string(w.name()));
        // Erases by address, so closing a window that is not in the list changes only the log.
        std::erase(open_, &w);
    }
    void quit() override {
        log.push_back("quit");
        quitCalled = true;
    }
};

} // namespace quillora::testing
