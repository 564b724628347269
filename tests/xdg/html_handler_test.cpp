#include "platform/xdg/html_handler.h"
#include "tests/support/child_step.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One thing in the fixture, relative to it: config/, sysconfig/, data/,
// sysdata/, and outside/ for what lies beyond the desktop's folders.
struct Item {
    // A Fifo matters because opening one for reading normally blocks until a writer appears, and
    // nothing here ever writes to it.
    enum Kind { File, Fifo, Link } kind;
    std::string path;
    std::string content; // a file's bytes, a link's target
};

// The extra text lands inside the [Desktop Entry] group, so it has to be whole key lines, such as
// "TryExec=sh\n".
std::string entry(const std::string& extra = {}) {
    return "[Desktop Entry]\nType=Application\nName=App\nExec=true %u\n" + extra;
}

// These strings must stay above lookupCases: objects in one source file are initialised in order
// of definition, and the table concatenates them.
const std::string apps = "data/applications/";
const std::string sysapps = "sysdata/applications/";
// Ends right after the equals sign, so a row appends the ids and the newline: html +
// "user.desktop\n" makes a complete list file.
const std::string html = "[Default Applications]\ntext/html=";

Item file(std::string path, std::string content) {
    return {Item::File, std::move(path), std::move(content)};
}
Item fifo(std::string path) { return {Item::Fifo, std::move(path), {}}; }
Item link(std::string path, std::string target) {
    return {Item::Link, std::move(path), std::move(target)};
}

struct LookupCase {
    const char* label;
    std::vector<Item> items;
    const char* id; // expected; "" for none
    // Becomes XDG_CURRENT_DESKTOP. Rows that set it to "MATE" name their list file in lower case,
    // mate-mimeapps.list.
    const char* desktop = "";
};

// GoogleTest finds this by argument type and prints the label in failure messages instead of a
// dump of the struct's bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.label; }

// A default id of thirty "a-" parts: with two links back into the folder
// every part doubles the names a lookup that follows links would try.
std::string longLoopId() {
    // The result is 69 characters: 30 times "a-" and then "x.desktop". If dashes are read as
    // folder separators, link "a" can take one part and link "a-a" two, so the splits multiply.
    std::string id;
    for (int i = 0; i < 30; ++i) {
        id += "a-";
    }
    return id + "x.desktop";
}

const LookupCase lookupCases[] = {
    // How the desktop finds its default.
    {"UserDefault",
     {file("config/mimeapps.list", html + "user.desktop\n"),
      file("sysconfig/mimeapps.list", html + "system.desktop\n"),
      file(apps + "user.desktop", entry()), file(sysapps + "system.desktop", entry())},
     "user.desktop"},
    {"SystemConfigDefault",
     {file("sysconfig/mimeapps.list", html + "system.desktop\n"),
      file(apps + "mimeapps.list", html + "data.desktop\n"),
      file(sysapps + "system.desktop", entry()), file(apps + "data.desktop", entry())},
     "system.desktop"},
    {"DesktopSpecificListFirst",
     {file("config/mimeapps.list", html + "generic.desktop\n"),
      file("config/mate-mimeapps.list", html + "mate.desktop\n"),
      file(sysapps + "generic.desktop", entry()), file(sysapps + "mate.desktop", entry())},
     "mate.desktop",
     "MATE"},
    {"DefaultNotInstalledGivesWayToTheNext",
     {file("config/mimeapps.list", html + "gone.desktop;second.desktop;\n"),
      file(sysapps + "second.desktop", entry())},
     "second.desktop"},
    {"NotInstalledOrNoApplicationSkipped",
     {file("config/mimeapps.list",
           html + "gone.desktop;tryexec.desktop;link.desktop;last.desktop\n"),
      file(sysapps + "gone.desktop", "[Desktop Entry]\nType=Application\nExec=/nonexistent/b\n"),
      file(sysapps + "tryexec.desktop", entry("TryExec=/nonexistent/browser\n")),
      file(sysapps + "link.desktop", "[Desktop Entry]\nType=Link\nURL=http://example.org/\n"),
      file(sysapps + "last.desktop", entry("TryExec=sh\n"))},
     "last.desktop"},
    {"LegacyDefaultsList",
     {file(sysapps + "defaults.list", html + "legacy.desktop\n"),
      file(sysapps + "legacy.desktop", entry())},
     "legacy.desktop"},
    {"AddedAssociationWithoutDefault",
     {file("config/mimeapps.list", "[Added Associations]\ntext/html=added.desktop;\n"),
      file(sysapps + "added.desktop", entry())},
     "added.desktop"},
    {"RemovedAssociationHidesCache",
     {file("config/mimeapps.list", "[Removed Associations]\ntext/html=cached.desktop;\n"),
      file(sysapps + "mimeinfo.cache", "[MIME Cache]\ntext/html=cached.desktop;kept.desktop;\n"),
      file(sysapps + "cached.desktop", entry()), file(sysapps + "kept.desktop", entry())},
     "kept.desktop"},
    {"EntryInASubfolder",
     {file("config/mimeapps.list", html + "vendor-web-browser.desktop\n"),
      file(sysapps + "vendor/web-browser.desktop", entry())},
     "vendor-web-browser.desktop"},
    // A text editor is the default for text/plain, of which HTML is a
    // kind; it is no way to show a page.
    {"DefaultForPlainTextOnly",
     {file("config/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\n"),
      file(sysapps + "editor.desktop", entry())},
     ""},
    {"HtmlDefaultThatIsAlsoThePlainTextOne",
     {file("config/mimeapps.list",
           "[Default Applications]\ntext/plain=both.desktop\ntext/html=both.desktop\n"),
      file(sysapps + "both.desktop", entry("MimeType=text/plain;text/html;\n"))},
     "both.desktop"},
    {"Nothing", {}, ""},
    // An entry marked Hidden is deleted: the next choice, or nothing.
    {"HiddenDefaultGivesWayToTheNext",
     {file("config/mimeapps.list", html + "hidden.desktop;second.desktop;\n"),
      file(sysapps + "hidden.desktop", entry("Hidden=true\n")),
      file(sysapps + "second.desktop", entry())},
     "second.desktop"},
    {"HiddenDefaultGivesWayToTheCache",
     {file("config/mimeapps.list", html + "hidden.desktop\n"),
      file(sysapps + "mimeinfo.cache", "[MIME Cache]\ntext/html=hidden.desktop;cached.desktop;\n"),
      file(sysapps + "hidden.desktop", entry("Hidden=true\nMimeType=text/html;\n")),
      file(sysapps + "cached.desktop", entry("MimeType=text/html;\n"))},
     "cached.desktop"},
    {"HiddenDefaultAlone",
     {file("config/mimeapps.list", html + "hidden.desktop\n"),
      file(sysapps + "hidden.desktop", entry("Hidden=true\n"))},
     ""},
    // Hostile settings: none of them hangs the lookup, exhausts the process
    // or leads outside the applications folders.
    {"FifoAtTheUsersList",
     {fifo("config/mimeapps.list"), file("sysconfig/mimeapps.list", html + "system.desktop\n"),
      file(sysapps + "system.desktop", entry())},
     ""},
    {"FifoAtADesktopSpecificList",
     {fifo("config/mate-mimeapps.list"), file("config/mimeapps.list", html + "app.desktop\n"),
      file(sysapps + "app.desktop", entry())},
     "",
     "MATE"},
    {"FifoAtAMimeinfoCache",
     {fifo(sysapps + "mimeinfo.cache"), file("config/mimeapps.list", html + "app.desktop\n"),
      file(sysapps + "app.desktop", entry())},
     ""},
    {"FifoInTheMimeDatabase",
     {fifo("sysdata/mime/subclasses"), file("config/mimeapps.list", html + "app.desktop\n"),
      file(sysapps + "app.desktop", entry())},
     ""},
    {"ListIsALinkToDevZero",
     {link("config/mimeapps.list", "/dev/zero"),
      file("sysconfig/mimeapps.list", html + "app.desktop\n"),
      file(sysapps + "app.desktop", entry())},
     ""},
    {"TwoLinksBackIntoTheFolderWithALongId",
     {link(sysapps + "a", "."), link(sysapps + "a-a", "."),
      file("config/mimeapps.list", html + longLoopId() + ";app.desktop\n"),
      file(sysapps + "app.desktop", entry())},
     ""},
    // One link back is walked a few dozen levels deep and no further.
    {"OneLinkBackIntoTheFolder",
     {link(sysapps + "a", "."), file("config/mimeapps.list", html + "app.desktop\n"),
      file(sysapps + "app.desktop", entry())},
     "app.desktop"},
    // Every desktop entry that the lookup may load, the default's or any
    // other, must be a regular file of a sane size off the pseudo file
    // systems: GIO loads it while it holds the lock every later lookup of
    // the process waits for.
    {"FifoAtTheDefaultEntry",
     {file("config/mimeapps.list", html + "app.desktop\n"), fifo(sysapps + "app.desktop")},
     ""},
    {"FifoAtAFallbackEntry",
     {file("config/mimeapps.list", html + "gone.desktop;app.desktop\n"),
      fifo(apps + "vendor/app.desktop"), file(sysapps + "app.desktop", entry())},
     ""},
    {"DefaultEntryLargerThanAnyReal",
     {file("config/mimeapps.list", html + "app.desktop\n"),
      file(sysapps + "app.desktop", entry() + std::string(33 << 20, '#'))},
     ""},
    // A list that GIO would skip as if it were not there is no setting to
    // go past: the user's own list, linked to /proc/self/mem or unparsable.
    {"ListIsALinkToProcSelfMem",
     {link("config/mimeapps.list", "/proc/self/mem"),
      file("sysconfig/mimeapps.list", html + "app.desktop\n"),
      file(sysapps + "app.desktop", entry())},
     ""},
    {"ListGioCannotParse",
     {file("config/mimeapps.list", html + "user.desktop\nno group, no key\n"),
      file("sysconfig/mimeapps.list", html + "app.desktop\n"),
      file(sysapps + "user.desktop", entry()), file(sysapps + "app.desktop", entry())},
     ""},
    {"DotDotPartsLeadNowhere",
     {file("config/mimeapps.list", html + "..-..-outside-evil.desktop\n"),
      file("outside/evil.desktop", entry())},
     ""},
    {"DotDotPartsGiveWayToTheNext",
     {file("config/mimeapps.list", html + "..-..-outside-evil.desktop;app.desktop\n"),
      file("outside/evil.desktop", entry()), file(sysapps + "app.desktop", entry())},
     "app.desktop"},
    {"SlashesInTheIdLeadNowhere",
     {file("config/mimeapps.list", html + "../../outside/evil.desktop\n"),
      file("outside/evil.desktop", entry())},
     ""},
};

// Creates one item and reports success. An error from making the parent folders is not checked on
// its own, because creating the item then fails for want of its folder.
bool make(const fs::path& base, const Item& item) {
    const fs::path path = base / item.path;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    switch (item.kind) {
    case Item::File:
        return static_cast<bool>(std::ofstream(path) << item.content);
    case Item::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    // The target is stored as plain text and resolved from the link's own folder, so "." leads
    // back into the folder holding the link.
    case Item::Link:
        return ::symlink(item.content.c_str(), path.c_str()) == 0;
    }
    // Reached only if kind holds none of the enumerators, since the cases above all return.
    return false;
}

// In a child process with the fixture's folders as the desktop's: the id
// found, "none", or why the child did not answer (a lookup that hangs is
// ended by an alarm there).
std::string lookUp(const fs::path& base, const char* desktop) {
    // The child keeps the current user and group. Setting the variables there leaves the test
    // process's own environment alone, and an empty desktop name still replaces the value of the
    // session running the tests.
    return quillora::testing::runAs(::geteuid(), ::getegid(), true, [&] {
        ::setenv("HOME", (base / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (base / "sysconfig").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (base / "sysdata").c_str(), 1);
        ::setenv("XDG_CURRENT_DESKTOP", desktop, 1);
        const std::optional<quillora::xdg::HtmlHandler> found = quillora::xdg::findHtmlHandler();
        return found ? found->id() : std::string("none");
    });
}

class FindHtmlHandlerTest : public testing::TestWithParam<LookupCase> {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/quillora-apps-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        for (const char* dir : {"home", "config", "sysconfig", "data/applications", "data/mime",
                                "sysdata/applications"}) {
            fs::create_directories(base_ / dir);
        }
        // HTML is a kind of plain text, as in the desktop's MIME database,
        // so GIO offers text/plain's default for text/html too.
        ASSERT_TRUE(std::ofstream(base_ / "data/mime/subclasses") << "text/html text/plain\n");
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(base_, error);
    }
    fs::path base_;
};

TEST_P(FindHtmlHandlerTest, FindsTheEntryTheDesktopWouldStartAndNothingElse) {
    const LookupCase& c = GetParam();
    for (const Item& item : c.items) {
        // Stops before the lookup if an item could not be made, as a row expecting no handler
        // could otherwise pass on an incomplete fixture.
        ASSERT_TRUE(make(base_, item)) << item.path << ": " << std::strerror(errno);
    }
    // An empty expected id is turned into "none", the word the child returns when it finds
    // nothing. A child that hung or died yields a different text, so it fails even the rows that
    // expect no handler.
    EXPECT_EQ(lookUp(base_, c.desktop), *c.id ? c.id : "none");
}

INSTANTIATE_TEST_SUITE_P(Settings, FindHtmlHandlerTest, testing::ValuesIn(lookupCases),
                         [](const testing::TestParamInfo<LookupCase>& row) {
                             // The label becomes the last part of the test's name, so labels must
                             // be unique and made of letters, digits and underscores.
                             return std::string(row.param.label);
                         });

} // namespace
