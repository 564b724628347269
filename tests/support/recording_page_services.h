#pragma once

#include "app/page_services.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillora::testing {

// Page services that write and open nothing, only record what they were
// asked. A write succeeds unless `writes` is false (failing then for
// `whyNot`), and gives the page's file name inside `folder`. An open
// request is answered at once with `opens`; with `holdAnswers` set, the
// answers wait until the test gives them, oldest first, through answer().
class RecordingPageServices : public app::PageServices {
  public:
    bool writes = true;
    ui::PageWriteFailure whyNot = ui::PageWriteFailure::NoPrivateFolder;
    std::string folder;
    bool opens = true;
    bool holdAnswers = false;
    std::vector<std::string> written; // file names
    std::vector<std::string> opened;  // paths
    std::vector<std::function<void(bool)>> answers;

    ui::PageWrite writePage(const ui::ExamplePage& page) override {
        if (!writes)
            return ui::PageWrite::failed(whyNot);
        written.emplace_back(page.fileName.bytes());
        return ui::PageWrite::written(ui::PathText(folder + std::string(page.fileName.bytes())));
    }
    std::vector<std::shared_ptr<app::PendingActivation>> activations;

    void openPage(const ui::PathText& path, std::shared_ptr<app::PendingActivation> activation,
                  std::function<void(bool)> done) override {
        opened.push_back(path.bytes());
        activations.push_back(std::move(activation));
        if (holdAnswers)
            answers.push_back(std::move(done));
        else
            done(opens);
    }
    // Gives the oldest held answer; false if none is waiting.
    bool answer(bool success) {
        if (answers.empty())
            return false;
        auto done = std::move(answers.front());
        answers.erase(answers.begin());
        done(success);
        return true;
    }
};

} // namespace quillora::testing
